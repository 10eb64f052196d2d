/*
 * A modal dialog that lets the user pick a file to open, or a name to save under, listing one
 * folder at a time. Opening a folder reads its names through waitOnFiles inside a FileAction of
 * its own and rebuilds entries_. It then starts an EntryLooks whose answers (kind, size, date) are
 * posted to the application object's thread and tagged with generation_, so answers about a folder
 * already left are dropped. showEntries rebuilds the tree from entries_ through the chosen or
 * typed pattern and the hidden-name switch. Every child's keys pass through eventFilter first, and
 * tryChoose either lists by wildcard, opens a folder, notes a problem, or sets chosen_ and
 * accepts.
 */
#include "runtime/FileChooser.h"

#include "runtime/ButtonWords.h"
#include "runtime/Controls.h"
#include "runtime/FileAccess.h"
#include "runtime/FileExecutor.h"
#include "runtime/FolderListing.h"
#include "runtime/PathText.h"
#include "runtime/ServicesImpl.h"
#include "runtime/TextFile.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <memory>

namespace rt {

namespace {

// Column indices of the tree. EntryItem::operator< and showEntries pick texts and comparisons by
// them, so they must follow the order of the header labels set in the constructor: Name, Size,
// Type, Date Modified.
constexpr int kNameColumn = 0;
constexpr int kSizeColumn = 1;
constexpr int kTypeColumn = 2;
constexpr int kDateColumn = 3;
// kEntryRole is an index into entries_ and holds only until openFolder rebuilds entries_, which
// also clears the tree.
constexpr int kEntryRole = Qt::UserRole;        // the entry's index in the folder read
// kFolderRole is also true for Pending entries (links whose end is not known yet), so activation
// looks at them before treating them as files.
constexpr int kFolderRole = Qt::UserRole + 1;   // whether it is (or may be) a folder

// "Desc|*.A;*.B|Desc2|*.C" as the descriptions the box of file types shows and their patterns.
void splitFilter(const QString& filter, QStringList& descriptions, QStringList& patterns)
{
    // Parts are taken in pairs, and an odd last part is dropped. Example: "Text|*.txt|All|" gives
    // descriptions "Text" and "All" with patterns "*.txt" and "*": an empty pattern becomes "*",
    // and an empty description shows its pattern.
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString p = parts[i + 1].trimmed();
        if (p.isEmpty())
            p = QStringLiteral("*");
        const QString d = parts[i].trimmed();
        descriptions << (d.isEmpty() ? p : d);
        patterns << p;
    }
}

// The folder `path` lies in and its parents, up to the root.
QStringList foldersUp(const QString& path)
{
    // The list starts with `path` itself, which the folder box uses as its item 0. The walk ends
    // once pathtext::folder gives "/" or an empty string, which is appended as the last item.
    QStringList up{path};
    for (QString p = path; p != QLatin1String("/") && !p.isEmpty();) {
        p = pathtext::folder(p);
        up << p;
    }
    return up;
}

QString inFolder(const QString& folder, const QString& name) { return withTrailingSeparator(folder) + name; }

// Decides whether the caller's filter already lists every file, in which case the constructor adds
// no "All files" entry.
bool isAllFiles(const QString& pattern)
{
    const QString p = pattern.trimmed();
    return p == QLatin1String("*") || p == QLatin1String("*.*");
}

// A row of the list: folders first whichever way a column sorts, names in the user's language's
// order with numbers by their value, sizes and dates by their value.
class EntryItem : public QTreeWidgetItem {
public:
    // Keeps a reference to the chooser's collator_, so an item must not outlive the chooser. Kind,
    // size and date are copied from the entry and refreshed through setDetails once its details
    // arrive.
    EntryItem(const QCollator& collator, const FileChooser::Entry& entry)
        : collator_(collator), folder_(entry.kind == FileChooser::Entry::Folder), size_(entry.size),
          modified_(entry.modified)
    {
    }
    void setDetails(const FileChooser::Entry& entry)
    {
        folder_ = entry.kind == FileChooser::Entry::Folder;
        size_ = entry.size;
        modified_ = entry.modified;
    }
    // Folders stay on top in both directions: Qt reverses this comparison for a descending sort,
    // so the folder test is turned around to cancel that. Ties on size, date or type fall back to
    // the collated name, then to a plain comparison, so two different names never compare equal.
    bool operator<(const QTreeWidgetItem& other) const override
    {
        const auto& o = static_cast<const EntryItem&>(other);
        const QTreeWidget* tree = treeWidget();
        // With no tree to ask, the item sorts by name, ascending.
        const int column = tree ? tree->sortColumn() : kNameColumn;
        const bool ascending = !tree || tree->header()->sortIndicatorOrder() == Qt::AscendingOrder;
        if (folder_ != o.folder_)
            return ascending ? folder_ : o.folder_;
        int c = 0;
        if (column == kSizeColumn)
            c = size_ < o.size_ ? -1 : size_ > o.size_ ? 1 : 0;
        else if (column == kDateColumn)
            c = modified_ < o.modified_ ? -1 : o.modified_ < modified_ ? 1 : 0;
        else if (column == kTypeColumn)
            c = collator_.compare(text(kTypeColumn), o.text(kTypeColumn));
        if (c == 0)
            c = collator_.compare(text(kNameColumn), o.text(kNameColumn));
        if (c == 0)
            c = text(kNameColumn).compare(o.text(kNameColumn));
        return c < 0;
    }

private:
    const QCollator& collator_;
    bool folder_;
    qint64 size_;
    QDateTime modified_;
};

// Return on the main keyboard and Enter on the keypad count alike.
bool isEnter(const QKeyEvent* key) { return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter; }

} // namespace

FileChooser::FileChooser(const FileDialogRequest& request, QWidget* parent)
    : QDialog(parent), save_(request.save), collator_(QLocale())
{
    setObjectName(QStringLiteral("fileChooser"));
    setWindowTitle(!request.title.isEmpty() ? request.title
                                            : save_ ? QStringLiteral("Save As") : QStringLiteral("Open"));
    // Numeric, case-blind collation orders "report9" before "Report10".
    collator_.setNumericMode(true);
    collator_.setCaseSensitivity(Qt::CaseInsensitive);

    places_ = new QListWidget(this);
    places_->setObjectName(QStringLiteral("fileChooserPlaces"));
    folderBox_ = new QComboBox(this);
    folderBox_->setObjectName(QStringLiteral("fileChooserFolder"));
    const auto toolButton = [this](const char* name, QStyle::StandardPixmap icon, const QString& tip) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(name));
        b->setIcon(style()->standardIcon(icon));
        b->setToolTip(tip);
        return b;
    };
    back_ = toolButton("fileChooserBack", QStyle::SP_ArrowBack, QStringLiteral("Back (Alt+Left)"));
    up_ = toolButton("fileChooserUp", QStyle::SP_FileDialogToParent, QStringLiteral("Up One Level (Alt+Up)"));
    newFolder_ = toolButton("fileChooserNewFolder", QStyle::SP_FileDialogNewFolder, QStringLiteral("New Folder"));
    newFolder_->setText(QStringLiteral("New Folder"));
    newFolder_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    back_->setEnabled(false);

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("fileChooserList"));
    list_->setRootIsDecorated(false);
    list_->setItemsExpandable(false);
    list_->setUniformRowHeights(true);
    list_->setAllColumnsShowFocus(true);
    list_->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Type"),
                            QStringLiteral("Date Modified")});
    list_->setSortingEnabled(true);
    list_->sortByColumn(kNameColumn, Qt::AscendingOrder);

    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("fileChooserName"));
    filter_ = new QComboBox(this);
    filter_->setObjectName(QStringLiteral("fileChooserFilter"));
    const auto makeNote = [this](const char* name) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(name));
        label->setTextFormat(Qt::PlainText);
        label->setWordWrap(true);
        label->hide();
        return label;
    };
    note_ = makeNote("fileChooserNote");
    detailsNote_ = makeNote("fileChooserDetailsWait");
    ok_ = new QPushButton(save_ ? QStringLiteral("Save") : QStringLiteral("Open"), this);
    ok_->setObjectName(QStringLiteral("fileChooserOk"));
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("fileChooserCancel"));
    // Enter is the dialog's own to give to what has the focus (eventFilter, keyPressEvent).
    for (QPushButton* b : {ok_, cancel_}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto* top = new QHBoxLayout;
    auto* lookIn = new QLabel(save_ ? QStringLiteral("Save in:") : QStringLiteral("Look in:"), this);
    lookIn->setBuddy(folderBox_);
    top->addWidget(back_);
    top->addWidget(lookIn);
    top->addWidget(folderBox_, 1);
    top->addWidget(up_);
    top->addWidget(newFolder_);
    auto* middle = new QHBoxLayout;
    middle->addWidget(places_);
    middle->addWidget(list_, 1);
    auto* grid = new QGridLayout;
    auto* nameLabel = new QLabel(QStringLiteral("File name:"), this);
    nameLabel->setBuddy(name_);
    auto* typeLabel = new QLabel(save_ ? QStringLiteral("Save as type:") : QStringLiteral("Files of type:"), this);
    typeLabel->setBuddy(filter_);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(name_, 0, 1);
    grid->addWidget(ok_, 0, 2);
    grid->addWidget(typeLabel, 1, 0);
    grid->addWidget(filter_, 1, 1);
    grid->addWidget(cancel_, 1, 2);
    grid->setColumnStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addWidget(detailsNote_);
    layout->addWidget(note_);
    layout->addLayout(grid);

    // The types asked for, and every file (typing "*" in the name box shows them too).
    QStringList descriptions;
    // The "All files" entry is appended only when no pattern already means every file. Example:
    // "Text|*.txt" gives two entries, "Text" and "All files (*)".
    splitFilter(request.filter, descriptions, filterPatterns_);
    if (std::none_of(filterPatterns_.begin(), filterPatterns_.end(), isAllFiles)) {
        descriptions << QStringLiteral("All files (*)");
        filterPatterns_ << QStringLiteral("*");
    }
    filter_->addItems(descriptions);
    // filterIndex counts from 1, and 0 or a number past the end selects the first type. Example:
    // filterIndex 2 selects item 1.
    filter_->setCurrentIndex(request.filterIndex >= 1 && request.filterIndex <= filter_->count() ? request.filterIndex - 1
                                                                                                 : 0);
    filter_->setToolTip(QStringLiteral("Type * in the file name box to show all files."));

    // The first folder: the proposed name's own folder when it has one, else the one asked for.
    QString name = request.fileName;
    QString first = request.initDir;
    // A folder inside the proposed name overrides initDir. "/tmp/out.txt" gives /tmp and out.txt,
    // and "/x" gives "/". "sub/a.txt" with initDir /home/u gives /home/u/sub. With no initDir the
    // relative folder part is dropped, and "." is used.
    if (const qsizetype slash = name.lastIndexOf(u'/'); slash >= 0) {
        const QString folder = name.left(slash);
        if (pathtext::isAbsolute(name))
            first = slash == 0 ? QStringLiteral("/") : folder;
        else if (!first.isEmpty())
            first = inFolder(first, folder);
        name = name.mid(slash + 1);
    }
    firstFolder_ = pathtext::absolute(first.isEmpty() ? QStringLiteral(".") : first);
    name_->setText(name);

    // Places: the home folder, the user's Documents and Desktop once the home folder's share
    // tells where they are, and each share or removable drive mounted.
    addPlace(QStringLiteral("Home"), pathtext::home());
    // Each mounted drive root except the home folder and "/" becomes a place, labelled by its last
    // name.
    for (const QString& root : driveRoots(mountedVolumesNow(), pathtext::home()))
        if (root != pathtext::home() && root != QLatin1String("/"))
            addPlace(pathtext::fileName(root), root);
    {
        // The user folders are found by a job run against the home folder's share. Its answer is
        // posted back to the application object's thread, where the QPointer turns it away if the
        // dialog is already gone. Rows are inserted from 1, so they follow Home in the order
        // userFolders gives them.
        QPointer<FileChooser> self(this);
        startOnFiles(withTrailingSeparator(pathtext::home()), [self] {
            const QStringList found = userFolders();
            QMetaObject::invokeMethod(qApp, [self, found] {
                if (!self)
                    return;
                int row = 1;
                for (const QString& f : found) {
                    auto* item = new QListWidgetItem(self->style()->standardIcon(QStyle::SP_DirIcon), pathtext::fileName(f));
                    item->setData(Qt::UserRole, f);
                    item->setToolTip(pathtext::shown(f));
                    self->places_->insertItem(row++, item);
                }
            }, Qt::QueuedConnection);
        });
    }

    // Each column wide enough for a long name, a size, a type and a date with its time, and the
    // dialog for the columns and the places, within the screen.
    FileDialogColumns c = fileDialogColumns(list_->font());
    // The places list is as wide as its widest label plus 24, and at least as wide as the size
    // column plus 40.
    const int placesWidth = std::max(places_->sizeHintForColumn(0) + 24, c.size + 40);
    places_->setFixedWidth(placesWidth);
    // Everything in the dialog's width except the four columns: the list's frame and scroll bar,
    // the layout's margins, 16 pixels of slack, the places list and the spacing before the tree.
    const int around = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) +
                       style()->pixelMetric(QStyle::PM_ScrollBarExtent) + layout->contentsMargins().left() +
                       layout->contentsMargins().right() + 16 + placesWidth + middle->spacing();
    QSize size(around + c.name + c.size + c.type + c.date, std::max(sizeHint().height(), 420));
    // The size is bounded to 95% of the free area of the parent's screen, or of the primary screen
    // when there is no parent.
    if (QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.95);
    resize(size);
    // On a small screen the type gives way first, then the name; sizes and dates stay whole.
    int over = c.name + c.size + c.type + c.date - (size.width() - around);
    const int typeGives = std::clamp(over, 0, c.type * 2 / 3);
    c.type -= typeGives;
    over -= typeGives;
    c.name -= std::clamp(over, 0, c.name / 2);
    QHeaderView* header = list_->header();
    header->setStretchLastSection(true);
    header->setSectionsClickable(true);
    header->resizeSection(kNameColumn, c.name);
    header->resizeSection(kSizeColumn, c.size);
    header->resizeSection(kTypeColumn, c.type);
    header->resizeSection(kDateColumn, c.date);

    // Ticks every 50 ms while details are pending; watchDetails stops it once nothing waits.
    detailsWatch_ = new QTimer(this);
    detailsWatch_->setInterval(50);
    connect(detailsWatch_, &QTimer::timeout, this, [this] { watchDetails(); });

    connect(ok_, &QPushButton::clicked, this, [this] { tryChoose(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(up_, &QToolButton::clicked, this, [this] { goUp(); });
    connect(back_, &QToolButton::clicked, this, [this] { goBack(); });
    connect(newFolder_, &QToolButton::clicked, this, [this] { newFolder(); });
    connect(places_, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        if (item)
            openFolder(item->data(Qt::UserRole).toString());
    });
    connect(folderBox_, &QComboBox::activated, this, [this](int index) {
        const QString target = folderBox_->itemData(index).toString();
        if (!openFolder(target))
            folderBox_->setCurrentIndex(0);
    });
    connect(filter_, &QComboBox::currentIndexChanged, this, [this] {
        // A newly chosen type drops any wildcard typed into the name box, so the type's patterns
        // apply again.
        typedPattern_.clear();
        showEntries();
    });
    // A file the user highlights gives the name box its name.
    connect(list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // Only a highlight moved by a key (keyInList_, set in eventFilter) or a click copies a
        // file's name. Focus or programmatic changes never overwrite what the user typed, and
        // folders and links never do.
        if (item && keyInList_ && !item->data(0, kFolderRole).toBool())
            name_->setText(item->text(kNameColumn));
    });
    connect(list_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (item && !item->data(0, kFolderRole).toBool())
            name_->setText(item->text(kNameColumn));
    });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { activate(item); });

    // The dialog's keys come to it first from each of its controls.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    setTabOrder(name_, filter_);
    name_->setFocus();
}

FileChooser::~FileChooser() = default;

QString FileChooser::choose()
{
    // The waits of this dialog show in it, and its first folder is listed once it shows.
    const WaitsShownIn shownIn(this);
    // The first listing is deferred until exec's event loop runs, so the dialog is on screen
    // before any wait. first=true lets an unreadable first folder still become the current, empty
    // one.
    QTimer::singleShot(0, this, [this] {
        name_->setFocus();
        openFolder(firstFolder_, true);
    });
    const int result = exec();
    // Dropping looks_ after the dialog ends means no later details are looked for; answers already
    // posted are ignored through the QPointer or generation check.
    looks_.reset();
    detailsWatch_->stop();
    // Empty when the dialog was cancelled or closed.
    return result == QDialog::Accepted ? chosen_ : QString();
}

QStringList FileChooser::shownFiles() const
{
    QStringList files;
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list_->topLevelItem(i);
        // Each row's kEntryRole leads back to its entry, and only rows of known files are
        // returned, not folders or links still Pending.
        const auto& e = entries_[size_t(item->data(0, kEntryRole).toInt())];
        if (e.kind == Entry::File)
            files << e.name;
    }
    return files;
}

QStringList FileChooser::shownNames() const
{
    QStringList names;
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        names << list_->topLevelItem(i)->text(kNameColumn);
    return names;
}

int FileChooser::detailsWaiting() const { return detailsLeft_; }

QString FileChooser::patterns() const
{
    if (!typedPattern_.isEmpty())
        return typedPattern_;
    // A typed wildcard wins over the type box; an index of -1 (an empty box) gives "*".
    return filterPatterns_.value(filter_->currentIndex(), QStringLiteral("*"));
}

void FileChooser::addPlace(const QString& label, const QString& path)
{
    auto* item = new QListWidgetItem(style()->standardIcon(QStyle::SP_DirIcon), label, places_);
    item->setData(Qt::UserRole, path);
    item->setToolTip(pathtext::shown(path));
}

bool FileChooser::openFolder(const QString& target, bool first, bool back)
{
    // Returns false, leaving the view as it was, when the folder cannot be listed and `first` is
    // false. `back` keeps the folder being left out of history_, for goBack.
    const QString folder = pathtext::absolute(target);
    // Each folder opened is a user's action of its own: a Cancel here leaves no share out of
    // reach for a later folder, nor for the save that showed the dialog.
    const FileAction action{FileAction::Apart{}};
    // Shared because the job runs on after an OutOfReach or Cancelled wait and must own what it
    // writes.
    const auto read = std::make_shared<FolderNames>();
    const FileWait wait =
        waitOnFiles(withTrailingSeparator(folder), [folder, read] { *read = readFolderNames(folder); });
    // Cleared first, so a note from an earlier attempt never stays beside a new listing.
    note(QString());
    if (wait != FileWait::Done || read->state == FolderNames::NotAFolder) {
        // Only an unanswered share gets a note: a Cancel is the user's own doing, and Done with
        // NotAFolder means the folder is missing.
        if (wait == FileWait::OutOfReach && !action.unreached().empty())
            note(QStringLiteral("The folder %1 gave no answer for too long.")
                     .arg(pathtext::shown(action.unreached().front().folder)));
        else if (wait == FileWait::Done)
            note(QStringLiteral("The folder %1 is not there.").arg(pathtext::shown(folder)));
        if (!first)
            return false;
        read->names.clear();
    }
    // A folder that cannot be read still becomes current, with a note about it.
    if (read->state == FolderNames::NoAccess)
        note(QStringLiteral("The folder %1 cannot be read: you may not see what it holds.").arg(pathtext::shown(folder)));

    // The folder being left is remembered only when it differs from the new one, so reopening the
    // same folder adds nothing.
    if (!back && !folder_.isEmpty() && folder_ != folder)
        history_ << folder_;
    back_->setEnabled(!history_.isEmpty());
    folder_ = folder;
    typedPattern_.clear();
    entries_.clear();
    // Names of kind Other are not listed. Kinds other than Folder and File become Pending until
    // EntryLooks tells what they are.
    for (const FolderName& n : read->names) {
        if (n.kind == FolderName::Other)
            continue;
        Entry e;
        e.name = n.name;
        e.kind = n.kind == FolderName::Folder ? Entry::Folder : n.kind == FolderName::File ? Entry::File : Entry::Pending;
        entries_.push_back(e);
    }
    // Item 0 is always the current folder, which the box's activated handler returns to when
    // another folder fails to open.
    folderBox_->clear();
    for (const QString& f : foldersUp(folder_))
        folderBox_->addItem(style()->standardIcon(QStyle::SP_DirIcon), pathtext::shown(f), f);
    folderBox_->setCurrentIndex(0);
    up_->setEnabled(folder_ != QLatin1String("/"));
    list_->clear();
    showEntries();

    // The details, each where it lies, with nothing waiting for them.
    ++generation_;
    QStringList names;
    for (const Entry& e : entries_)
        names << e.name;
    QPointer<FileChooser> self(this);
    const int generation = generation_;
    looks_ = std::make_unique<EntryLooks>(folder_, names, [self, generation](int index, const EntryLook& look) {
        QMetaObject::invokeMethod(qApp, [self, generation, index, look] {
            if (self)
                self->detailFound(generation, index, look);
        }, Qt::QueuedConnection);
    });
    // detailsLeft_ counts down with each answer; detailsSince_ starts the clock that watchDetails
    // measures against kFileWaitShownMs.
    detailsLeft_ = int(names.size());
    detailsSince_ = fileWaitClockNow();
    detailsNote_->hide();
    detailsWatch_->start();
    return true;
}

void FileChooser::detailFound(int generation, int index, const EntryLook& look)
{
    // Answers for an earlier folder, or with an index outside entries_, change nothing.
    if (generation != generation_ || index < 0 || size_t(index) >= entries_.size())
        return;
    --detailsLeft_;
    Entry& e = entries_[size_t(index)];
    const Entry::Kind was = e.kind;
    e.kind = look.kind == EntryLook::Folder ? Entry::Folder : look.kind == EntryLook::File ? Entry::File : Entry::Gone;
    // A look refused access maps to Gone first. A Pending link that cannot be looked at stays Gone
    // and leaves the list; an entry the folder already named keeps its kind.
    if (look.kind == EntryLook::NoAccess && was != Entry::Pending)
        e.kind = was;   // in a folder that may not be searched, what the folder said stands
    e.detailed = look.kind == EntryLook::Folder || look.kind == EntryLook::File;
    e.size = look.size;
    e.modified = look.modified;
    // A changed kind can change the filtering, icon, type text and folder role, so the whole list
    // is rebuilt. Otherwise only the matching row's sort keys, size and date are refreshed in
    // place.
    if (e.kind != was) {
        showEntries();
        return;
    }
    for (int i = 0; i < list_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list_->topLevelItem(i);
        if (item->data(0, kEntryRole).toInt() != index)
            continue;
        const QLocale locale;
        static_cast<EntryItem*>(item)->setDetails(e);
        if (e.kind == Entry::File)
            item->setText(kSizeColumn, locale.formattedDataSize(e.size));
        if (e.modified.isValid())
            item->setText(kDateColumn, locale.toString(e.modified, QLocale::ShortFormat));
        break;
    }
}

void FileChooser::watchDetails()
{
    // Stops when the dialog has ended (looks_ gone) or nothing is waiting.
    if (!looks_ || looks_->waiting() == 0) {
        detailsWatch_->stop();
        detailsNote_->hide();
        return;
    }
    // The note stays hidden for the first kFileWaitShownMs after listing, and whenever EntryLooks
    // names no place it waits on.
    if (fileWaitClockNow() - detailsSince_ < kFileWaitShownMs)
        return;
    const QString where = looks_->waitingIn();
    if (where.isEmpty())
        return;
    detailsNote_->setText(buttonWords().waitingFor.arg(pathtext::shown(where)));
    detailsNote_->show();
}

void FileChooser::showEntries()
{
    // Items are recreated, so the highlighted row is found again by its name.
    const QTreeWidgetItem* current = list_->currentItem();
    const QString currentName = current ? current->text(kNameColumn) : QString();
    list_->clear();
    QStringList files;
    for (const Entry& e : entries_)
        if (e.kind != Entry::Folder)
            files << e.name;
    // Only non-folders are matched against the patterns: folders always show so the user can move
    // through them.
    const QStringList matching = matchingNames(files, patterns());
    const QLocale locale;
    QList<QTreeWidgetItem*> items;
    QTreeWidgetItem* again = nullptr;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        // Gone entries never show, and names starting with '.' show only after Ctrl+H.
        if (e.kind == Entry::Gone || (!showHidden_ && e.name.startsWith(u'.')))
            continue;
        // A link whose end is not known yet shows by its name, whatever the type chosen.
        if (e.kind == Entry::File && !matching.contains(e.name))
            continue;
        auto* item = new EntryItem(collator_, e);
        const bool folder = e.kind == Entry::Folder;
        item->setText(kNameColumn, e.name);
        item->setData(0, kEntryRole, int(i));
        item->setData(0, kFolderRole, e.kind != Entry::File);
        item->setIcon(kNameColumn, style()->standardIcon(folder ? QStyle::SP_DirIcon
                                                         : e.kind == Entry::File ? QStyle::SP_FileIcon
                                                                                 : QStyle::SP_FileLinkIcon));
        if (e.kind == Entry::File && e.detailed)
            item->setText(kSizeColumn, locale.formattedDataSize(e.size));
        item->setTextAlignment(kSizeColumn, Qt::AlignRight | Qt::AlignVCenter);
        // A name whose suffix is "txt" shows as "TXT File"; no suffix gives "File", and a Pending
        // entry shows "Link".
        const QString suffix = pathtext::suffix(e.name);
        item->setText(kTypeColumn, folder                 ? QStringLiteral("Folder")
                                   : e.kind == Entry::Pending ? QStringLiteral("Link")
                                   : suffix.isEmpty()     ? QStringLiteral("File")
                                                          : suffix.toUpper() + QStringLiteral(" File"));
        if (e.modified.isValid())
            item->setText(kDateColumn, locale.toString(e.modified, QLocale::ShortFormat));
        if (e.name == currentName)
            again = item;
        items << item;
    }
    list_->addTopLevelItems(items);
    if (again) {
        // Reselecting with signals blocked keeps currentItemChanged from writing into the name
        // box.
        const QSignalBlocker quiet(list_);
        list_->setCurrentItem(again);
    }
}

int FileChooser::kindOf(const QString& path)
{
    // Each look is an action of its own, so a share out of reach in one look is asked again in the
    // next. Returns the EntryLook kind as an int, or -1 when the wait did not end Done; only an
    // unanswered share gets a note.
    const FileAction action{FileAction::Apart{}};
    const auto look = std::make_shared<EntryLook>();
    const FileWait wait = waitOnFiles(path, [path, look] { *look = lookAtEntry(path); });
    if (wait == FileWait::OutOfReach && !action.unreached().empty())
        note(QStringLiteral("The folder %1 gave no answer for too long.")
                 .arg(pathtext::shown(action.unreached().front().folder)));
    return wait == FileWait::Done ? int(look->kind) : -1;
}

void FileChooser::activate(QTreeWidgetItem* item)
{
    // Enter with no highlighted row takes whatever the name box holds.
    if (!item) {
        tryChoose();
        return;
    }
    const QString name = item->text(kNameColumn);
    if (item->data(0, kFolderRole).toBool()) {
        // A folder, or a link not known yet: a folder opens, a file is chosen.
        const QString path = inFolder(folder_, name);
        // A known folder opens without another look; a Pending link is looked at now. -1 stops,
        // and anything that is not a folder falls through and is chosen by name.
        const int kind = entries_[size_t(item->data(0, kEntryRole).toInt())].kind == Entry::Folder ? EntryLook::Folder
                                                                                                   : kindOf(path);
        if (kind == EntryLook::Folder) {
            openFolder(path);
            return;
        }
        if (kind < 0)
            return;
    }
    name_->setText(name);
    tryChoose();
}

void FileChooser::goUp()
{
    // Goes through openFolder without `back`, so the folder left goes onto history_.
    if (folder_ != QLatin1String("/") && !folder_.isEmpty())
        openFolder(pathtext::folder(folder_));
}

void FileChooser::goBack()
{
    if (history_.isEmpty())
        return;
    const QString previous = history_.takeLast();
    // A previous folder that fails to open goes back onto history_, so Back still offers it.
    if (!openFolder(previous, false, true))
        history_ << previous;
    back_->setEnabled(!history_.isEmpty());
}

void FileChooser::newFolder()
{
    // An empty or blank answer does nothing.
    const QString name = InputBox(QStringLiteral("Name of the new folder:"), QStringLiteral("New Folder"),
                                  QStringLiteral("New Folder"))
                             .trimmed();
    if (name.isEmpty())
        return;
    if (!isBareFileName(name)) {
        note(QStringLiteral("A folder cannot be named %1.").arg(name));
        return;
    }
    const QString path = inFolder(folder_, name);
    const FileAction action{FileAction::Apart{}};
    const auto failure = std::make_shared<int>(0);
    // makeDir's error number is kept through a shared int, because the job may outlive the wait.
    const FileWait wait = waitOnFiles(path, [path, failure] {
        try {
            makeDir(path);
        } catch (const RuntimeError& e) {
            *failure = e.number();
        }
    });
    if (wait != FileWait::Done) {
        if (wait == FileWait::OutOfReach)
            note(QStringLiteral("The folder %1 gave no answer for too long.").arg(pathtext::shown(folder_)));
        return;
    }
    if (*failure != 0) {
        // Error number 58 gets the "already there" note; any other number gets the general one.
        note(*failure == 58 ? QStringLiteral("Something named %1 is already there.").arg(name)
                            : QStringLiteral("The folder %1 could not be made here.").arg(name));
        return;
    }
    // The new folder is highlighted and focused only if the relisted view shows it; a name
    // starting with '.' is not shown unless hidden names are.
    openFolder(folder_, false, true);
    const QList<QTreeWidgetItem*> made = list_->findItems(name, Qt::MatchExactly, kNameColumn);
    if (!made.isEmpty()) {
        list_->setCurrentItem(made.front());
        list_->setFocus();
    }
}

void FileChooser::tryChoose()
{
    const QString typed = name_->text().trimmed();
    // With an empty box, a highlighted folder or link opens; otherwise nothing happens.
    if (typed.isEmpty()) {
        if (QTreeWidgetItem* item = list_->currentItem(); item && item->data(0, kFolderRole).toBool())
            activate(item);
        return;
    }
    // A name with wildcards lists the files it matches ("*" all of them).
    if (!typed.contains(u'/') && (typed.contains(u'*') || typed.contains(u'?'))) {
        // Example: "*.log" lists only the files ending in .log until the type changes or a folder
        // opens.
        typedPattern_ = typed;
        showEntries();
        return;
    }
    const QString path = pathtext::clean(pathtext::isAbsolute(typed) ? typed : inFolder(folder_, typed));
    note(QString());
    // A path typed names a folder that must be there; the name stays for the user to mend.
    const QString parent = pathtext::folder(path);
    // Only a typed path into another folder is checked. Example: "sub/x.txt" in /home/u looks at
    // /home/u/sub first and stops with a note unless it is a readable folder.
    if (typed.contains(u'/') && parent != folder_) {
        const int kind = kindOf(parent);
        if (kind < 0)
            return;
        if (kind == EntryLook::NoAccess) {
            note(QStringLiteral("The folder %1 cannot be read.").arg(pathtext::shown(parent)));
            return;
        }
        if (kind != EntryLook::Folder) {
            note(QStringLiteral("The folder %1 does not exist.").arg(pathtext::shown(parent)));
            return;
        }
    }
    const int kind = kindOf(path);
    if (kind < 0)
        return;
    // A folder named in the box is opened, and the box is cleared only when that succeeds.
    if (kind == EntryLook::Folder) {
        if (openFolder(path))
            name_->clear();
        return;
    }
    if (kind == EntryLook::NoAccess) {
        note(QStringLiteral("%1 cannot be read.").arg(typed));
        return;
    }
    // Opening needs an existing regular file; saving accepts any other kind, including a name not
    // yet there.
    if (!save_ && kind != EntryLook::File) {
        note(QStringLiteral("%1 is not there. Please check the name and try again.").arg(typed));
        return;
    }
    chosen_ = path;
    accept();
}

bool FileChooser::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keypad modifier is masked, so keypad Enter and arrows count as unmodified keys.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::AltModifier && key->key() == Qt::Key_Up) {
        goUp();
        return true;
    }
    if (mods == Qt::AltModifier && key->key() == Qt::Key_Left) {
        goBack();
        return true;
    }
    if (mods == Qt::ControlModifier && key->key() == Qt::Key_H) {
        showHidden_ = !showHidden_;
        showEntries();
        return true;
    }
    // Backspace goes up except in a line edit, where it deletes text.
    if (mods == Qt::NoModifier && key->key() == Qt::Key_Backspace && !qobject_cast<QLineEdit*>(watched)) {
        goUp();
        return true;
    }
    if (watched == list_ && !isEnter(key)) {
        // A key that moves the highlight names the file reached; the list's own focus does not.
        const QScopedValueRollback inList(keyInList_, true);
        // The list's keys other than Enter go straight to the list while keyInList_ is set, so the
        // currentItemChanged handler copies the file reached. Returning true keeps the key from
        // being handled a second time.
        static_cast<QObject*>(list_)->event(event);
        return true;
    }
    if (mods == Qt::NoModifier && isEnter(key)) {
        if (watched == list_ || watched == list_->viewport()) {
            activate(list_->currentItem());
            return true;
        }
        if (watched == places_ || watched == places_->viewport()) {
            if (QListWidgetItem* item = places_->currentItem())
                openFolder(item->data(Qt::UserRole).toString());
            return true;
        }
        if (watched == name_) {
            tryChoose();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FileChooser::keyPressEvent(QKeyEvent* event)
{
    // Enter on a control of no action of its own (the box of types) takes the name.
    if (event->modifiers() == Qt::NoModifier && isEnter(event)) {
        // No button is a default, so Enter on a focused button clicks it here; Enter anywhere else
        // takes the name box.
        if (auto* button = qobject_cast<QAbstractButton*>(focusWidget()))
            button->click();
        else
            tryChoose();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FileChooser::note(const QString& text)
{
    note_->setText(text);
    // Empty text hides the note.
    note_->setVisible(!text.isEmpty());
}

} // namespace rt
