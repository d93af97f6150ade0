#include "frmOptions.h"

#include "CityEntry.h"
#include "CityList.h"
#include "DesignFont.h"
#include "DesignPalette.h"
#include "LocationsFile.h"
#include "MessageBoxes.h"
#include "SettingsStore.h"
#include "Twips.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QStringDecoder>
#include <QTreeWidget>

namespace {

const QString kRootText = QStringLiteral("United States");
constexpr int kKeyRole = Qt::UserRole;
constexpr int kMaxCities = 6;
constexpr int kListHeight = 2520;
// The shipped list is a few kilobytes; anything past this is not a city list.
constexpr qint64 kMaxLocationsBytes = 1024 * 1024;

QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& key, const QString& text) {
    auto* node = new QTreeWidgetItem(parent, QStringList{text});
    node->setData(0, kKeyRole, key);
    return node;
}

[[nodiscard]] QString FromUtf8(const std::string& s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The city list is UTF-8; a file that is not valid UTF-8 was saved in Latin-1.
[[nodiscard]] bool IsUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString decoded = decoder.decode(bytes);
    return !decoder.hasError();
}

// Only a city, two levels below the root, can be added.
[[nodiscard]] bool IsCityNode(const QTreeWidgetItem* node) {
    if (node == nullptr || node->text(0) == kRootText)
        return false;
    const QTreeWidgetItem* parent = node->parent();
    return parent != nullptr && parent->text(0) != kRootText;
}

} // namespace

frmOptions::frmOptions(SettingsStore& store, MessageBoxes& boxes, const QString& locationsPath,
                       QWidget* parent)
    : QDialog(parent), m_store(store), m_boxes(boxes), m_locationsPath(locationsPath),
      TreeView1(new QTreeWidget(this)), cmdAddCity(new QPushButton(QStringLiteral(">"), this)),
      cmdDeleteCity(new QPushButton(QStringLiteral("<"), this)),
      lstSelectedCities(new QListWidget(this)),
      cmdOK(new QPushButton(QStringLiteral("&OK"), this)) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
    // The geometry is fixed, so the texts keep the size it was drawn for, whatever the
    // system's font.
    setFont(DesignFont(QStringLiteral("MS Sans Serif"), 8));
    UseDesignPalette(*this);
    move(twips(1815), twips(2205));
    resize(twips(5430), twips(3150));

    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setGeometry(twipsRect(0, 0, 2655, 3015));
    TreeView1->setHeaderHidden(true);
    TreeView1->setColumnCount(1);
    // The column is as wide as its longest name, so a name is scrolled to, never cut.
    TreeView1->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    TreeView1->header()->setStretchLastSection(false);
    TreeView1->setAccessibleName(QStringLiteral("States and cities"));

    const QFont arrowFont = DesignFont(QStringLiteral("MS Sans Serif"), 24);
    cmdAddCity->setObjectName(QStringLiteral("cmdAddCity"));
    cmdAddCity->setGeometry(twipsRect(3000, 120, 375, 555));
    cmdAddCity->setFont(arrowFont);
    cmdAddCity->setAccessibleName(QStringLiteral("Add city"));
    cmdDeleteCity->setObjectName(QStringLiteral("cmdDeleteCity"));
    cmdDeleteCity->setGeometry(twipsRect(3000, 600, 375, 555));
    cmdDeleteCity->setFont(arrowFont);
    cmdDeleteCity->setAccessibleName(QStringLiteral("Remove city"));

    lstSelectedCities->setObjectName(QStringLiteral("lstSelectedCities"));
    // Down to just above OK rather than the drawn 1230 twips: six entries and the scroll bar
    // that a long entry brings fit, where the drawn height half hid the sixth entry.
    lstSelectedCities->setGeometry(twipsRect(3720, 0, 1695, kListHeight));
    lstSelectedCities->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstSelectedCities->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lstSelectedCities->setAccessibleName(QStringLiteral("Chosen cities"));
    lstSelectedCities->setSortingEnabled(false);

    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twipsRect(3720, 2640, 855, 375));

    connect(cmdAddCity, &QPushButton::clicked, this, &frmOptions::cmdAddCity_Click);
    connect(cmdDeleteCity, &QPushButton::clicked, this, &frmOptions::cmdDeleteCity_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmOptions::cmdOK_Click);

    lstSelectedCities->addItems(ReadCityList(m_store));
    LoadLocations();
}

void frmOptions::LoadLocations() {
    TreeView1->clear();
    auto* root = new QTreeWidgetItem(TreeView1, QStringList{kRootText});
    root->setData(0, kKeyRole, kRootText);

    const QFileInfo info(m_locationsPath);
    const QString name = info.fileName();
    const QString folder = QDir::toNativeSeparators(info.absolutePath());
    QFile file(m_locationsPath);
    QByteArray bytes;
    QString problem;
    if (info.exists() && !info.isFile()) {
        // Opening a FIFO or a device could block before any window shows: only a regular
        // file is read.
        problem = QStringLiteral("not a regular file.");
    } else if (!file.open(QIODevice::ReadOnly)) {
        problem = file.errorString();
    } else {
        // One byte past the limit tells a file that is too large; a device that never ends
        // cannot fill the memory either.
        bytes = file.read(kMaxLocationsBytes + 1);
        if (file.error() != QFileDevice::NoError)
            problem = file.errorString();
        else if (bytes.size() > kMaxLocationsBytes)
            problem = QStringLiteral("the file is larger than 1 MB.");
    }
    if (!problem.isEmpty()) {
        bytes.clear();
        m_boxes.inform(
            parentWidget(),
            QStringLiteral("Cannot read the city list %1 from %2: %3").arg(name, folder, problem));
    }

    const auto records =
        cirrovane::ReadLocations(std::string_view(bytes.constData(), bytes.size()));
    const bool utf8 = IsUtf8(bytes);
    const auto text = [utf8](const std::string& s) {
        const auto size = static_cast<qsizetype>(s.size());
        return utf8 ? QString::fromUtf8(s.data(), size) : QString::fromLatin1(s.data(), size);
    };
    // A state that turns up again after another state's group joins its first node, so
    // every state stays one node and keys stay unique.
    QHash<QString, QTreeWidgetItem*> states;
    for (const auto& record : records) {
        const QString stateName = text(record.state);
        QTreeWidgetItem*& state = states[stateName];
        if (state == nullptr)
            state = AddNode(root, stateName, stateName);
        AddNode(state, text(record.key), text(record.city));
    }
    if (problem.isEmpty() && records.empty())
        m_boxes.inform(parentWidget(),
                       QStringLiteral("The city list %1 in %2 holds no cities.").arg(name, folder));

    root->setExpanded(true);
    TreeView1->setFrameStyle(QFrame::Box | QFrame::Plain);
    TreeView1->setLineWidth(1);
}

void frmOptions::cmdAddCity_Click() {
    if (lstSelectedCities->count() >= kMaxCities) {
        m_boxes.inform(
            this, QStringLiteral("Only six cities can be selected, delete one or more from list."));
        return;
    }
    const QList<QTreeWidgetItem*> selected = TreeView1->selectedItems();
    const QTreeWidgetItem* city = selected.isEmpty() ? nullptr : selected.first();
    if (!IsCityNode(city)) {
        m_boxes.inform(this, QStringLiteral("Must select a City name only."));
        return;
    }
    const std::string entry =
        cirrovane::MakeCityEntry(city->text(0).toStdString(), city->parent()->text(0).toStdString(),
                                 city->data(0, kKeyRole).toString().toStdString());
    lstSelectedCities->addItem(FromUtf8(entry));
}

void frmOptions::cmdDeleteCity_Click() {
    const int row = lstSelectedCities->currentRow();
    if (row >= 0)
        delete lstSelectedCities->takeItem(row);
}

void frmOptions::cmdOK_Click() {
    QStringList entries;
    for (int i = 0; i < lstSelectedCities->count(); ++i)
        entries.append(lstSelectedCities->item(i)->text());
    WriteCityList(m_store, entries);
    accept();
}
