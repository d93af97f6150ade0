#include "ReportTestSupport.h"
#include "SplitFields.h"

#include <QTest>
#include <vector>

using namespace cirrovane;
using cirrovane::test::bytes;
using cirrovane::test::view;

class TestSplitFields : public QObject {
    Q_OBJECT

private slots:
    void splits_data();
    void splits();
    void failsBeyond16BitLength();
};

void TestSplitFields::splits_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("maxFields");
    QTest::addColumn<QByteArray>("delimiter");
    QTest::addColumn<int>("spaceSeparates");
    QTest::addColumn<QByteArrayList>("expected");
    QTest::addColumn<QByteArray>("delimiterAfter");

    const QByteArray sp(" ");
    QTest::newRow("empty text") << QByteArray() << 10 << sp << 1 << QByteArrayList{} << sp;
    QTest::newRow("separators at ends and doubled")
        << QByteArray("  a  b  ") << 10 << sp << 1 << QByteArrayList{"a", "b"} << sp;
    QTest::newRow("doubled delimiter") << QByteArray("a,,b") << 10 << QByteArray(",") << 0
                                       << QByteArrayList{"a", "b"} << QByteArray(",");
    QTest::newRow("space kept inside field") << QByteArray("a, b") << 10 << QByteArray(",") << 0
                                             << QByteArrayList{"a", " b"} << QByteArray(",");
    QTest::newRow("space separates too") << QByteArray("a, b") << 10 << QByteArray(",") << 1
                                         << QByteArrayList{"a", "b"} << QByteArray(",");
    QTest::newRow("limit drops the rest")
        << QByteArray("a b c") << 2 << sp << 1 << QByteArrayList{"a", "b"} << sp;
    QTest::newRow("last field ends at its own separator")
        << QByteArray("aa bb,cc dd") << 1 << QByteArray(",") << 0 << QByteArrayList{"aa bb"}
        << QByteArray(",");
    QTest::newRow("limit 0 collects nothing")
        << QByteArray("a b") << 0 << sp << 1 << QByteArrayList{} << sp;
    QTest::newRow("default in lower case")
        << QByteArray("a b") << 10 << QByteArray("default") << 0 << QByteArrayList{"a", "b"} << sp;
    QTest::newRow("default in mixed case")
        << QByteArray("a b") << 10 << QByteArray("DeFauLT") << 0 << QByteArrayList{"a", "b"} << sp;
    QTest::newRow("longer word is no default")
        << QByteArray("a b") << 10 << QByteArray("DEFAULTS") << 0 << QByteArrayList{"a b"}
        << QByteArray("DEFAULTS");
    QTest::newRow("two-character delimiter never matches")
        << QByteArray("a,,b") << 10 << QByteArray(",,") << 0 << QByteArrayList{"a,,b"}
        << QByteArray(",,");
    QTest::newRow("empty delimiter never matches") << QByteArray("a b") << 10 << QByteArray("") << 0
                                                   << QByteArrayList{"a b"} << QByteArray("");
    QTest::newRow("tab belongs to a field")
        << QByteArray("a\tb c") << 10 << sp << 1 << QByteArrayList{"a\tb", "c"} << sp;
    QTest::newRow("tab as delimiter") << QByteArray("a\tb c") << 10 << QByteArray("\t") << 0
                                      << QByteArrayList{"a", "b c"} << QByteArray("\t");
    QTest::newRow("delimiter is case-sensitive")
        << QByteArray("aXbxc") << 10 << QByteArray("x") << 0 << QByteArrayList{"aXb", "c"}
        << QByteArray("x");
    // Octal escapes, so the letter after a high byte cannot run into its escape.
    QTest::newRow("Latin-1 bytes") << QByteArray("\351t\351 \260F") << 10 << sp << 1
                                   << QByteArrayList{"\351t\351", "\260F"} << sp;
}

void TestSplitFields::splits() {
    QFETCH(QByteArray, text);
    QFETCH(int, maxFields);
    QFETCH(QByteArray, delimiter);
    QFETCH(int, spaceSeparates);
    QFETCH(QByteArrayList, expected);
    QFETCH(QByteArray, delimiterAfter);

    // Elements past maxFields belong to the caller and must survive untouched.
    std::vector<std::string> fields(static_cast<std::size_t>(maxFields) + 2, "stale");
    std::int16_t count = -1;
    std::string delim = delimiter.toStdString();
    QVERIFY(SplitFields(view(text), count, fields, static_cast<std::int16_t>(maxFields), delim,
                        static_cast<std::int16_t>(spaceSeparates)));

    QCOMPARE(count, static_cast<std::int16_t>(expected.size()));
    for (int k = 0; k < maxFields; ++k)
        QCOMPARE(bytes(fields[static_cast<std::size_t>(k)]), expected.value(k));
    QCOMPARE(bytes(fields[static_cast<std::size_t>(maxFields)]), QByteArray("stale"));
    QCOMPARE(bytes(delim), delimiterAfter);
}

void TestSplitFields::failsBeyond16BitLength() {
    std::vector<std::string> fields(3, "stale");
    std::int16_t count = -1;
    std::string delim = "Default";

    const std::string tooLong(32768, 'a');
    QVERIFY(!SplitFields(tooLong, count, fields, 3, delim, 1));
    QCOMPARE(count, std::int16_t{0});
    QCOMPARE(fields, (std::vector<std::string>{"", "", ""}));
    QCOMPARE(bytes(delim), QByteArray(" "));

    const std::string longest = std::string(32765, 'a') + " b";
    QVERIFY(SplitFields(longest, count, fields, 3, delim, 1));
    QCOMPARE(count, std::int16_t{2});
    QCOMPARE(bytes(fields[1]), QByteArray("b"));
}

QTEST_APPLESS_MAIN(TestSplitFields)
#include "test_split_fields.moc"
