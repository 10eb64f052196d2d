#include "runtime/FileChooser.h"

#include "runtime/FileAccess.h"
#include "runtime/FolderListing.h"
#include "runtime/ServicesImpl.h"
#include "runtime/TextFile.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <atomic>
#include <memory>

#include <sys/stat.h>

namespace rt {

namespace {

// A folder's entries read on a job of the job layer: the folder's own listing, and the size and
// time of each file (a link followed).
struct ChooserRead {
    bool folder = false;
    std::vector<FileChooser::Entry> entries;
};

QDateTime chooserTime(const struct stat& st) { return QDateTime::fromSecsSinceEpoch(qint64(st.st_mtim.tv_sec)); }

void readChooserFolder(const QString& folder, ChooserRead& read)
{
    const FolderListing listing = readFolder(folder);
    if (listing.state != FolderListing::Listed)
        return;
    read.folder = true;
    const QString prefix = withTrailingSeparator(folder);
    for (const QString& name : listing.folders) {
        FileChooser::Entry e;
        e.name = name;
        e.folder = true;
        struct stat st;
        if (::stat(QFile::encodeName(prefix + name).constData(), &st) == 0)
            e.modified = chooserTime(st);
        read.entries.push_back(e);
    }
    for (const QString& name : listing.files) {
        FileChooser::Entry e;
        e.name = name;
        struct stat st;
        if (::stat(QFile::encodeName(prefix + name).constData(), &st) == 0) {
            e.size = qint64(st.st_size);
            e.modified = chooserTime(st);
        }
        read.entries.push_back(e);
    }
}

// "Desc|*.A;*.B|Desc2|*.C" as the descriptions the box of file types shows and their patterns.
void splitFilter(const QString& filter, QStringList& descriptions, QStringList& patterns)
{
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
    QStringList up{path};
    for (QString p = path; p != QLatin1String("/") && !p.isEmpty();) {
        const qsizetype cut = p.lastIndexOf(u'/');
        if (cut < 0)
            break;
        p = cut == 0 ? QStringLiteral("/") : p.left(cut);
        up << p;
    }
    return up;
}

QString inFolder(const QString& folder, const QString& name) { return withTrailingSeparator(folder) + name; }

} // namespace

FileChooser::FileChooser(const FileDialogRequest& request, QWidget* parent) : QDialog(parent), save_(request.save)
{
    setObjectName(QStringLiteral("fileChooser"));
    setWindowTitle(!request.title.isEmpty() ? request.title
                                            : save_ ? QStringLiteral("Save As") : QStringLiteral("Open"));

    folderBox_ = new QComboBox(this);
    folderBox_->setObjectName(QStringLiteral("fileChooserFolder"));
    up_ = new QToolButton(this);
    up_->setObjectName(QStringLiteral("fileChooserUp"));
    up_->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    up_->setToolTip(QStringLiteral("Up One Level"));

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("fileChooserList"));
    list_->setRootIsDecorated(false);
    list_->setItemsExpandable(false);
    list_->setUniformRowHeights(true);
    list_->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Size"), QStringLiteral("Type"),
                            QStringLiteral("Date Modified")});

    name_ = new QLineEdit(this);
    name_->setObjectName(QStringLiteral("fileChooserName"));
    filter_ = new QComboBox(this);
    filter_->setObjectName(QStringLiteral("fileChooserFilter"));
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("fileChooserNote"));
    note_->setTextFormat(Qt::PlainText);
    note_->setWordWrap(true);
    note_->hide();
    ok_ = new QPushButton(save_ ? QStringLiteral("Save") : QStringLiteral("Open"), this);
    ok_->setObjectName(QStringLiteral("fileChooserOk"));
    ok_->setDefault(true);
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(QStringLiteral("fileChooserCancel"));

    auto* top = new QHBoxLayout;
    auto* lookIn = new QLabel(save_ ? QStringLiteral("Save in:") : QStringLiteral("Look in:"), this);
    lookIn->setBuddy(folderBox_);
    top->addWidget(lookIn);
    top->addWidget(folderBox_, 1);
    top->addWidget(up_);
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
    layout->addWidget(list_, 1);
    layout->addWidget(note_);
    layout->addLayout(grid);

    QStringList descriptions;
    splitFilter(request.filter, descriptions, filterPatterns_);
    if (descriptions.isEmpty()) {
        descriptions << QStringLiteral("All Files");
        filterPatterns_ << QStringLiteral("*");
    }
    filter_->addItems(descriptions);
    filter_->setCurrentIndex(request.filterIndex >= 1 && request.filterIndex <= filter_->count() ? request.filterIndex - 1
                                                                                                 : 0);

    // The first folder: the proposed name's own folder when it has one, else the one asked for.
    QString name = request.fileName;
    QString first = request.initDir;
    if (const qsizetype slash = name.lastIndexOf(u'/'); slash >= 0) {
        const QString folder = name.left(slash);
        if (QDir::isAbsolutePath(name))
            first = slash == 0 ? QStringLiteral("/") : folder;
        else if (!first.isEmpty())
            first = inFolder(first, folder);
        name = name.mid(slash + 1);
    }
    if (first.isEmpty())
        first = QDir::currentPath();
    firstFolder_ = QDir::cleanPath(QDir(first).absolutePath());
    name_->setText(name);

    // Each column wide enough for a long name, a size, a type and a date with its time, and the
    // dialog for the columns, within the screen.
    FileDialogColumns c = fileDialogColumns(list_->font());
    const int around = 2 * style()->pixelMetric(QStyle::PM_DefaultFrameWidth) +
                       style()->pixelMetric(QStyle::PM_ScrollBarExtent) + layout->contentsMargins().left() +
                       layout->contentsMargins().right() + 16;
    QSize size(around + c.name + c.size + c.type + c.date, std::max(sizeHint().height(), 420));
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
    header->resizeSection(0, c.name);
    header->resizeSection(1, c.size);
    header->resizeSection(2, c.type);
    header->resizeSection(3, c.date);

    connect(ok_, &QPushButton::clicked, this, [this] { tryChoose(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(up_, &QToolButton::clicked, this, [this] {
        if (folder_ != QLatin1String("/"))
            openFolder(QFileInfo(folder_).absolutePath());
    });
    connect(folderBox_, &QComboBox::activated, this, [this](int index) {
        const QString target = folderBox_->itemData(index).toString();
        if (!openFolder(target))
            folderBox_->setCurrentIndex(0);
    });
    connect(filter_, &QComboBox::currentIndexChanged, this, [this] {
        typedPattern_.clear();
        showEntries();
    });
    connect(list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item && !item->data(0, Qt::UserRole).toBool())
            name_->setText(item->text(0));
    });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        if (!item)
            return;
        if (item->data(0, Qt::UserRole).toBool()) {
            openFolder(inFolder(folder_, item->text(0)));
            return;
        }
        name_->setText(item->text(0));
        tryChoose();
    });
}

QString FileChooser::choose()
{
    // The waits of this dialog show in it, and its first folder is listed once it shows.
    const WaitsShownIn shownIn(this);
    QTimer::singleShot(0, this, [this] { openFolder(firstFolder_, true); });
    if (exec() != QDialog::Accepted)
        return QString();
    return chosen_;
}

QStringList FileChooser::shownFiles() const
{
    QStringList files;
    for (int i = 0; i < list_->topLevelItemCount(); ++i)
        if (!list_->topLevelItem(i)->data(0, Qt::UserRole).toBool())
            files << list_->topLevelItem(i)->text(0);
    return files;
}

QString FileChooser::patterns() const
{
    if (!typedPattern_.isEmpty())
        return typedPattern_;
    return filterPatterns_.value(filter_->currentIndex(), QStringLiteral("*"));
}

bool FileChooser::openFolder(const QString& target, bool first)
{
    const QString folder = QDir::cleanPath(QDir(target).absolutePath());
    // Each folder opened is a user's action of its own: a Cancel here leaves no share out of
    // reach for a later folder, nor for the save that showed the dialog.
    const FileAction action{FileAction::Apart{}};
    const auto read = std::make_shared<ChooserRead>();
    const FileWait wait =
        waitOnFiles(withTrailingSeparator(folder), [folder, read] { readChooserFolder(folder, *read); });
    note(QString());
    if (wait != FileWait::Done || !read->folder) {
        if (wait == FileWait::OutOfReach)
            note(QStringLiteral("The folder %1 gave no answer for too long.").arg(QDir::toNativeSeparators(folder)));
        if (!first)
            return false;
        read->entries.clear();
    }
    folder_ = folder;
    entries_ = std::move(read->entries);
    typedPattern_.clear();
    folderBox_->clear();
    for (const QString& f : foldersUp(folder_))
        folderBox_->addItem(style()->standardIcon(QStyle::SP_DirIcon), QDir::toNativeSeparators(f), f);
    folderBox_->setCurrentIndex(0);
    up_->setEnabled(folder_ != QLatin1String("/"));
    showEntries();
    return true;
}

void FileChooser::showEntries()
{
    list_->clear();
    QStringList files;
    for (const Entry& e : entries_)
        if (!e.folder)
            files << e.name;
    const QStringList matching = matchingNames(files, patterns());
    const QLocale locale = QLocale::system();
    QList<QTreeWidgetItem*> items;
    for (const Entry& e : entries_) {
        if (!e.folder && !matching.contains(e.name))
            continue;
        auto* item = new QTreeWidgetItem;
        item->setText(0, e.name);
        item->setData(0, Qt::UserRole, e.folder);
        item->setIcon(0, style()->standardIcon(e.folder ? QStyle::SP_DirIcon : QStyle::SP_FileIcon));
        if (!e.folder) {
            item->setText(1, locale.formattedDataSize(e.size));
            item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        }
        const QString suffix = QFileInfo(e.name).suffix();
        item->setText(2, e.folder ? QStringLiteral("Folder")
                                  : suffix.isEmpty() ? QStringLiteral("File") : suffix.toUpper() + QStringLiteral(" File"));
        if (e.modified.isValid())
            item->setText(3, locale.toString(e.modified, QLocale::ShortFormat));
        items << item;
    }
    list_->addTopLevelItems(items);
}

int FileChooser::kindOf(const QString& path)
{
    const FileAction action{FileAction::Apart{}};
    const auto kind = std::make_shared<std::atomic<int>>(0);
    const FileWait wait = waitOnFiles(path, [path, kind] {
        struct stat st;
        if (::stat(QFile::encodeName(path).constData(), &st) == 0)
            *kind = S_ISDIR(st.st_mode) ? 1 : S_ISREG(st.st_mode) ? 2 : 3;
    });
    if (wait == FileWait::OutOfReach)
        note(QStringLiteral("The folder %1 gave no answer for too long.")
                 .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
    return wait == FileWait::Done ? kind->load() : -1;
}

void FileChooser::tryChoose()
{
    const QString typed = name_->text().trimmed();
    if (typed.isEmpty()) {
        // Return on a folder of the list opens it.
        if (QTreeWidgetItem* item = list_->currentItem(); item && item->data(0, Qt::UserRole).toBool())
            openFolder(inFolder(folder_, item->text(0)));
        return;
    }
    // A name with wildcards lists the files it matches.
    if (!typed.contains(u'/') && (typed.contains(u'*') || typed.contains(u'?'))) {
        typedPattern_ = typed;
        showEntries();
        return;
    }
    const QString path = QDir::cleanPath(QDir::isAbsolutePath(typed) ? typed : inFolder(folder_, typed));
    note(QString());
    const int kind = kindOf(path);
    if (kind < 0)
        return;
    if (kind == 1) {
        if (openFolder(path))
            name_->clear();
        return;
    }
    if (!save_ && kind != 2) {
        note(QStringLiteral("%1 is not there. Please check the name and try again.").arg(typed));
        return;
    }
    chosen_ = path;
    accept();
}

void FileChooser::note(const QString& text)
{
    note_->setText(text);
    note_->setVisible(!text.isEmpty());
}

} // namespace rt
