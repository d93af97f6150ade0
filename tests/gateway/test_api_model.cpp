// Reading the weather API's replies into records: the same readings whatever unit the
// service spells them in, and a refusal, never a wrong reading, for a unit it does not know.

#include "ApiModel.h"

#include <QTest>

using namespace cirrovane::gateway;

namespace {

QJsonDocument Feature(const QByteArray& properties) {
    return QJsonDocument::fromJson(R"({"properties":{"timestamp":"2026-12-24T20:54:00+00:00",)" +
                                   properties + "}}");
}

} // namespace

class TestApiModel : public QObject {
    Q_OBJECT
private slots:
    void observationUnits_data();
    void observationUnits();
    void unknownUnitsAreRefused_data();
    void unknownUnitsAreRefused();
    void unreadableEarlierObservationsAreLeftOut();
};

void TestApiModel::observationUnits_data() {
    QTest::addColumn<QByteArray>("properties");
    // The current schema's units and flags, and those of older replies ("unit:", "qc:",
    // wind in m/s): the same readings either way.
    QTest::newRow("wmoUnit") << QByteArray(
        R"("temperature":{"unitCode":"wmoUnit:degC","value":-3.9,"qualityControl":"V"},)"
        R"("windSpeed":{"unitCode":"wmoUnit:km_h-1","value":18,"qualityControl":"V"},)"
        R"("barometricPressure":{"unitCode":"wmoUnit:Pa","value":101660,"qualityControl":"V"})");
    QTest::newRow("unit, qc:, m/s") << QByteArray(
        R"("temperature":{"unitCode":"unit:degC","value":-3.9,"qualityControl":"qc:V"},)"
        R"("windSpeed":{"unitCode":"unit:m_s-1","value":5,"qualityControl":"qc:V"},)"
        R"("barometricPressure":{"unitCode":"unit:Pa","value":101660,"qualityControl":"qc:V"})");
    QTest::newRow("sea level, hPa, degF") << QByteArray(
        R"("temperature":{"unitCode":"wmoUnit:degF","value":24.98},)"
        R"("windSpeed":{"unitCode":"wmoUnit:km_h-1","value":18},)"
        R"("barometricPressure":{"unitCode":"wmoUnit:Pa","value":null,"qualityControl":"Z"},)"
        R"("seaLevelPressure":{"unitCode":"wmoUnit:hPa","value":1016.6})");
}

void TestApiModel::observationUnits() {
    QFETCH(QByteArray, properties);
    const Parsed<Observation> parsed = ReadObservation(Feature(properties));
    QVERIFY2(parsed.value, qPrintable(parsed.refusal));
    const Observation& o = *parsed.value;
    QVERIFY(o.celsius && o.windKmh && o.pressurePascal);
    QCOMPARE(qRound(*o.celsius * 10), -39);
    QCOMPARE(qRound(*o.windKmh), 18);
    QCOMPARE(qRound(*o.pressurePascal), 101660);
}

void TestApiModel::unknownUnitsAreRefused_data() {
    QTest::addColumn<QByteArray>("properties");
    QTest::addColumn<QString>("refusal"); // empty: read
    QTest::newRow("kelvin") << QByteArray(R"("temperature":{"unitCode":"wmoUnit:K","value":269.3})")
                            << "temperature in unknown unit wmoUnit:K";
    QTest::newRow("kilopascals are not pascals")
        << QByteArray(R"("barometricPressure":{"unitCode":"wmoUnit:kPa","value":101.66})")
        << "barometricPressure in unknown unit wmoUnit:kPa";
    QTest::newRow("knots") << QByteArray(R"("windSpeed":{"unitCode":"wmoUnit:kn","value":13})")
                           << "windSpeed in unknown unit wmoUnit:kn";
    QTest::newRow("sea-level pressure, when the station's is missing")
        << QByteArray(R"("barometricPressure":{"unitCode":"wmoUnit:Pa","value":null},)"
                      R"("seaLevelPressure":{"unitCode":"wmoUnit:inHg","value":30.02})")
        << "seaLevelPressure in unknown unit wmoUnit:inHg";
    QTest::newRow("a prefix the service does not use")
        << QByteArray(R"("temperature":{"unitCode":"si:degC","value":-3.9})")
        << "temperature in unknown unit si:degC";
    QTest::newRow("no unit code") << QByteArray(R"("relativeHumidity":{"value":68})")
                                  << "relativeHumidity without a unit";
    QTest::newRow("no value: nothing to misread")
        << QByteArray(R"("temperature":{"unitCode":"wmoUnit:K","value":null})") << "";
}

void TestApiModel::unknownUnitsAreRefused() {
    QFETCH(QByteArray, properties);
    QFETCH(QString, refusal);
    const Parsed<Observation> parsed = ReadObservation(Feature(properties));
    QCOMPARE(parsed.refusal, refusal);
    QCOMPARE(parsed.value.has_value(), refusal.isEmpty());
}

void TestApiModel::unreadableEarlierObservationsAreLeftOut() {
    const QJsonDocument reply = QJsonDocument::fromJson(R"({"features":[
        {"properties":{"timestamp":"2026-12-24T20:54:00+00:00",
                       "temperature":{"unitCode":"wmoUnit:K","value":269.3}}},
        {"properties":{"timestamp":"2026-12-24T19:54:00+00:00",
                       "temperature":{"unitCode":"wmoUnit:degC","value":-3.9}}}]})");
    const Parsed<std::vector<Observation>> parsed = ReadObservations(reply);
    QVERIFY(parsed.value);
    QCOMPARE(parsed.value->size(), 1u);
    QCOMPARE(parsed.value->front().time,
             QDateTime::fromString("2026-12-24T19:54:00Z", Qt::ISODate));
    QCOMPARE(qRound(*parsed.value->front().celsius * 10), -39);
}

QTEST_GUILESS_MAIN(TestApiModel)
#include "test_api_model.moc"
