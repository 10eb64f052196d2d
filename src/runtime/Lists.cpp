// List boxes, combo boxes and the file, folder and drive lists.
#include "runtime/Controls.h"

#include "runtime/ControlsImpl.h"
#include "runtime/Errors.h"
#include "runtime/FileAccess.h"
#include "runtime/FileExecutor.h"
#include "runtime/FileSteps.h"
#include "runtime/FolderListing.h"
#include "runtime/Form.h"
#include "runtime/PathText.h"
#include "runtime/Services.h"
#include "runtime/Surface.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImageReader>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTextLayout>
#include <atomic>
#include <cmath>
#include <memory>
#include <utility>

namespace rt {

// ---- Lists ---------------------------------------------------------------------------

ListControl::ListControl(Container* parent, const QString& name, int index) : Control(parent, name, index)
{
    backColor_ = vbWindowBackground;
    foreColor_ = vbWindowText;
}

void ListControl::AddItem(const QString& item, int index)
{
    touch();
    if (index < 0 || index > items_.size()) {
        if (sorted_) {
            index = 0;
            while (index < items_.size() && QString::compare(items_[index], item, Qt::CaseInsensitive) <= 0)
                ++index;
        } else {
            index = int(items_.size());
        }
    }
    items_.insert(index, item);
    itemData_.insert(itemData_.begin() + index, 0);
    if (listIndex_ >= index)
        ++listIndex_;
    itemsChanged();
}

void ListControl::RemoveItem(int index)
{
    touch();
    if (index < 0 || index >= items_.size())
        throw RuntimeError(5, QStringLiteral("Invalid procedure call or argument"));
    items_.removeAt(index);
    itemData_.erase(itemData_.begin() + index);
    if (listIndex_ == index)
        listIndex_ = -1;
    else if (listIndex_ > index)
        --listIndex_;
    itemsChanged();
}

void ListControl::Clear()
{
    touch();
    items_.clear();
    itemData_.clear();
    listIndex_ = -1;
    itemsChanged();
}

QString ListControl::List(int index) const
{
    touch();
    return index >= 0 && index < items_.size() ? items_[index] : QString();
}

void ListControl::setList(int index, const QString& text)
{
    touch();
    if (index >= 0 && index < items_.size()) {
        items_[index] = text;
        itemsChanged();
    }
}

void ListControl::setListIndex(int i)
{
    touch();
    if (i < -1 || i >= items_.size())
        throw RuntimeError(380, QStringLiteral("Invalid property value"));
    listIndex_ = i;
    selectionChanged();
    Click.fire(index_);
}

void ListControl::selectFromWidget(int i)
{
    if (syncing_ || i == listIndex_)
        return;
    listIndex_ = i;
    dispatch([this] { Click.fire(index_); });
}

int ListControl::ItemData(int index) const
{
    touch();
    return index >= 0 && index < int(itemData_.size()) ? itemData_[index] : 0;
}

void ListControl::setItemData(int index, int data)
{
    touch();
    if (index >= 0 && index < int(itemData_.size()))
        itemData_[index] = data;
}

QString ListControl::Text() const
{
    touch();
    return listIndex_ >= 0 && listIndex_ < items_.size() ? items_[listIndex_] : QString();
}

void ListControl::setTopIndex(int t)
{
    touch();
    topIndex_ = t;
    if (auto* l = qobject_cast<QListWidget*>(widget_))
        if (t >= 0 && t < l->count())
            l->scrollToItem(l->item(t), QAbstractItemView::PositionAtTop);
}

QStringList ListControl::shownItems(int count, const std::function<QString(int)>& text)
{
    QStringList shown;
    for (int i = 0; i < count; ++i)
        shown << text(i);
    return shown;
}

void ListControl::setItems(const QStringList& items)
{
    touch();
    items_ = items;
    itemData_.assign(items.size(), 0);
    listIndex_ = -1;
    itemsChanged();
}

namespace {
// Draws item texts with tab stops at fixed pixel positions.
class TabDelegate : public QStyledItemDelegate {
public:
    std::vector<double> stops;
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& idx) const override
    {
        QString text = idx.data().toString();
        if (stops.empty() || !text.contains('\t')) {
            QStyledItemDelegate::paint(p, opt, idx);
            return;
        }
        QStyleOptionViewItem o = opt;
        initStyleOption(&o, idx);
        o.text.clear();
        o.widget->style()->drawControl(QStyle::CE_ItemViewItem, &o, p, o.widget);
        p->save();
        p->setPen(o.state & QStyle::State_Selected ? o.palette.color(QPalette::HighlightedText) : o.palette.color(QPalette::Text));
        const QStringList parts = text.split('\t');
        double x = o.rect.left() + 2;
        for (int i = 0; i < parts.size(); ++i) {
            if (i > 0)
                x = o.rect.left() + 2 + px(stops[std::min<size_t>(i - 1, stops.size() - 1)]);
            p->drawText(QRectF(x, o.rect.top(), o.rect.right() - x, o.rect.height()), Qt::AlignVCenter | Qt::AlignLeft, parts[i]);
        }
        p->restore();
    }
};
} // namespace

ListBox::ListBox(Container* parent, const QString& name, int index) : ListControl(parent, name, index) {}

QWidget* ListBox::createWidget(QWidget* parent)
{
    auto* l = new QListWidget(parent);
    l->setItemDelegate(new TabDelegate(l));
    QObject::connect(l, &QListWidget::currentRowChanged, lifetime(), [this](int row) { selectFromWidget(row); });
    QObject::connect(l, &QListWidget::itemSelectionChanged, lifetime(), [this, l] {
        if (syncing_)
            return;
        selected_.assign(items_.size(), false);
        for (auto* it : l->selectedItems())
            selected_[l->row(it)] = true;
    });
    QObject::connect(l, &QListWidget::itemDoubleClicked, lifetime(), [this] { dispatch([this] { DblClick.fire(index_); }); });
    return l;
}

void ListBox::syncWidget()
{
    auto* l = qobject_cast<QListWidget*>(widget_);
    if (!l)
        return;
    syncing_ = true;
    static_cast<TabDelegate*>(l->itemDelegate())->stops = tabStops_;
    l->setSelectionMode(multiSelect_ == 0 ? QAbstractItemView::SingleSelection
                        : multiSelect_ == 1 ? QAbstractItemView::MultiSelection
                                            : QAbstractItemView::ExtendedSelection);
    if (shownItems(l->count(), [l](int i) { return l->item(i)->text(); }) != items_) {
        l->clear();
        l->addItems(items_);
    }
    l->setCurrentRow(listIndex_);
    if (multiSelect_)
        for (int i = 0; i < l->count() && i < int(selected_.size()); ++i)
            l->item(i)->setSelected(selected_[i]);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Base, toQColor(backColor_));
    pal.setColor(QPalette::Text, toQColor(foreColor_));
    l->setPalette(pal);
    syncing_ = false;
}

void ListBox::itemsChanged()
{
    selected_.resize(items_.size(), false);
    syncWidget();
}

void ListBox::selectionChanged()
{
    if (listIndex_ >= 0 && multiSelect_ == 0) {
        selected_.assign(items_.size(), false);
        selected_[listIndex_] = true;
    }
    syncWidget();
}

void ListBox::setMultiSelect(int m) { touch(); multiSelect_ = m; syncWidget(); }

bool ListBox::Selected(int index) const
{
    touch();
    if (multiSelect_ == 0)
        return index == listIndex_;
    return index >= 0 && index < int(selected_.size()) && selected_[index];
}

void ListBox::setSelected(int index, bool s)
{
    touch();
    if (index < 0 || index >= items_.size())
        return;
    selected_.resize(items_.size(), false);
    if (multiSelect_ == 0) {
        if (s)
            setListIndex(index);
        return;
    }
    selected_[index] = s;
    syncWidget();
}

int ListBox::SelCount() const
{
    touch();
    return int(std::count(selected_.begin(), selected_.end(), true));
}

void ListBox::setTabStops(const std::vector<double>& stops) { touch(); tabStops_ = stops; syncWidget(); }

ComboBox::ComboBox(Container* parent, const QString& name, int index) : ListControl(parent, name, index) {}

QWidget* ComboBox::createWidget(QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setEditable(style_ == 0);
    QObject::connect(c, QOverload<int>::of(&QComboBox::activated), lifetime(), [this](int i) { selectFromWidget(i); });
    if (style_ == 0)
        QObject::connect(c, &QComboBox::editTextChanged, lifetime(), [this](const QString& t) {
            if (syncing_ || t == text_)
                return;
            text_ = t;
            dispatch([this] { Change.fire(index_); });
        });
    return c;
}

void ComboBox::syncWidget()
{
    auto* c = qobject_cast<QComboBox*>(widget_);
    if (!c)
        return;
    syncing_ = true;
    if (shownItems(c->count(), [c](int i) { return c->itemText(i); }) != items_) {
        c->clear();
        c->addItems(items_);
    }
    c->setCurrentIndex(listIndex_);
    if (style_ == 0)
        c->setEditText(Text());
    syncing_ = false;
}

void ComboBox::itemsChanged() { syncWidget(); }
void ComboBox::selectionChanged()
{
    if (listIndex_ >= 0)
        text_ = items_[listIndex_];
    syncWidget();
}

QString ComboBox::Text() const
{
    touch();
    if (style_ == 0)
        return text_;
    return ListControl::Text();
}

void ComboBox::setText(const QString& t)
{
    touch();
    text_ = t;
    int i = int(items_.indexOf(t));
    if (i >= 0)
        listIndex_ = i;
    syncWidget();
    Change.fire(index_);
}

// ---- File system lists ----------------------------------------------------------------
// The file and folder lists read a folder on the job layer while the windows draw
// (FolderListing.h): it may lie on a share that stalls. They list folders and regular files
// only; a folder that gives no answer within the safety net is error 68. A folder is read once
// per change: while a list that has just read it handles the change (the folder list's Change
// setting the file list's Path), the other list takes that read instead of reading it again.

namespace {

// A folder's path as the lists keep it: absolute and clean, worked out from its text alone.
QString folderPath(const QString& p) { return pathtext::absolute(p); }

// The read of a folder a list has just made, for the lists while it handles the change.
const FolderListing* g_justRead = nullptr;

class JustRead {
public:
    explicit JustRead(const FolderListing& listing) : before_(std::exchange(g_justRead, &listing)) {}
    ~JustRead() { g_justRead = before_; }
    JustRead(const JustRead&) = delete;
    JustRead& operator=(const JustRead&) = delete;

private:
    const FolderListing* before_;
};

// The folder at `path`: the read just made of it, or one made now on the job layer. A missing
// one is error 76, one that gave no answer 68.
FolderListing readOnce(const QString& path)
{
    if (g_justRead && g_justRead->path == path)
        return *g_justRead;
    FolderListing listing = listFolder(path);
    if (listing.state == FolderListing::NotAFolder)
        throw RuntimeError(76, QStringLiteral("Path not found"));
    if (listing.state == FolderListing::OutOfReach)
        throw RuntimeError(68, QStringLiteral("Device unavailable"));
    return listing;
}

} // namespace

FileListBox::FileListBox(Container* parent, const QString& name, int index) : ListBox(parent, name, index) {}

void FileListBox::reread()
{
    QStringList files;
    if (!path_.isEmpty()) {
        try {
            files = matchingNames(readOnce(path_).files, pattern_);
        } catch (const RuntimeError&) {
            // A folder gone or out of reach lists nothing.
        }
    }
    setItems(files);
}

void FileListBox::setPath(const QString& p)
{
    touch();
    const QString np = folderPath(p);
    const FolderListing listing = readOnce(np);
    const JustRead read(listing);
    const bool differs = np != path_;
    path_ = np;
    reread();
    if (differs)
        PathChange.fire(index_);
}

void FileListBox::setPattern(const QString& p)
{
    touch();
    pattern_ = p;
    // Linux names are case-sensitive: match patterns without regard to case.
    reread();
    PatternChange.fire(index_);
}

QString FileListBox::FileName() const { touch(); return Text(); }

void FileListBox::setFileName(const QString& f)
{
    touch();
    if (f.contains('*') || f.contains('?')) {
        setPattern(f);
        return;
    }
    int i = int(items_.indexOf(f));
    if (i >= 0) {
        setListIndex(i);
        return;
    }
    // A path names a folder: whether it is one is asked of the folder itself, off the screen's
    // thread.
    if (f.contains(u'/'))
        setPath(f);
}

void FileListBox::Refresh()
{
    touch();
    QString cur = Text();
    reread();
    int i = int(items_.indexOf(cur));
    listIndex_ = i;
    syncWidget();
}

DirListBox::DirListBox(Container* parent, const QString& name, int index) : ListBox(parent, name, index) {}

QWidget* DirListBox::createWidget(QWidget* parent)
{
    QWidget* w = ListBox::createWidget(parent);
    auto* l = qobject_cast<QListWidget*>(w);
    // The highlight stays on the current row. The release of the double-click that opened a
    // folder lands on the new rows, and would highlight whatever folder is under the mouse there
    // (the root, when the list was scrolled) in place of the one opened.
    QObject::connect(l, &QListWidget::itemSelectionChanged, lifetime(), [this, l] {
        const int row = l->currentRow();
        const QList<QListWidgetItem*> selected = l->selectedItems();
        if (syncing_ || row < 0 || (selected.size() == 1 && l->row(selected.first()) == row))
            return;
        syncing_ = true;
        l->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        syncing_ = false;
    });
    return w;
}

void DirListBox::reread()
{
    parents_.clear();
    subdirs_.clear();
    QStringList folders;
    if (!path_.isEmpty()) {
        try {
            folders = readOnce(path_).folders;
        } catch (const RuntimeError&) {
            // A folder gone or out of reach shows no subfolders.
        }
    }
    // The folders on the way, from the path's text: a folder that was read has every one.
    const QString cur = path_;
    parents_ << cur;
    for (QString up = cur; !up.isEmpty() && up != QLatin1String("/");) {
        const qsizetype cut = up.lastIndexOf(u'/');
        if (cut < 0)
            break;
        up = cut == 0 ? QStringLiteral("/") : up.left(cut);
        parents_ << up;
    }
    const QString prefix = cur.endsWith(u'/') ? cur : cur + u'/';
    for (const QString& s : folders)
        subdirs_ << prefix + s;
    const auto nameOf = [](const QString& path) { return path.mid(path.lastIndexOf(u'/') + 1); };
    // The parents from the root down, then the subfolders, each indented one step deeper.
    QStringList shown;
    for (int i = int(parents_.size()) - 1; i >= 0; --i) {
        QString n = nameOf(parents_[i]);
        shown << QString(int(parents_.size()) - 1 - i, ' ') + (n.isEmpty() ? parents_[i] : n);
    }
    for (const QString& s : folders)
        shown << QString(int(parents_.size()), ' ') + s;
    syncing_ = true;
    setItems(shown);
    listIndex_ = int(parents_.size()) - 1;
    syncWidget();
    syncing_ = false;
    if (widget_) {
        auto* l = qobject_cast<QListWidget*>(widget_);
        if (QListWidgetItem* current = l->currentItem())
            l->scrollToItem(current);
        QObject::disconnect(l, &QListWidget::itemDoubleClicked, nullptr, nullptr);
        QObject::connect(l, &QListWidget::itemDoubleClicked, lifetime(), [this, l](QListWidgetItem* it) {
            int row = l->row(it);
            int np = int(parents_.size());
            QString target = row < np ? parents_[np - 1 - row] : subdirs_.value(row - np);
            // A folder that cannot be opened (gone, or a wait for it ended) leaves the list as
            // it was: the user's double-click is no code that could trap an error.
            if (!target.isEmpty())
                dispatch([this, target] { ignoreFailure([&] { setPath(target); }); });
        });
    }
}

void DirListBox::setPath(const QString& p)
{
    touch();
    const QString np = folderPath(p);
    const FolderListing listing = readOnce(np);
    // The file list that follows this one in its Change takes the same read.
    const JustRead read(listing);
    const bool differs = np != path_;
    path_ = np;
    reread();
    if (differs)
        Change.fire(index_);
}

QString DirListBox::DirList(int index) const
{
    touch();
    if (index < 0) {
        int i = -index - 1;
        return i < parents_.size() ? parents_[i] : QString();
    }
    return index < subdirs_.size() ? subdirs_[index] : QString();
}

void DirListBox::Refresh() { touch(); reread(); }

DriveListBox::DriveListBox(Container* parent, const QString& name, int index) : ComboBox(parent, name, index)
{
    style_ = 2;
    Refresh();
    drive_ = items_.isEmpty() ? QStringLiteral("/") : items_.first();
    listIndex_ = items_.isEmpty() ? -1 : 0;
}

namespace {
bool under(const QString& root, const char* folder)
{
    return root.startsWith(QLatin1String(folder) + QLatin1Char('/'));
}
} // namespace

QStringList driveRoots(const std::vector<Volume>& volumes, const QString& home)
{
    static const QList<QByteArray> networkTypes{"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs"};
    QStringList roots{home, QStringLiteral("/")};
    for (const Volume& v : volumes) {
        if (!(under(v.root, "/media") || under(v.root, "/run/media") || under(v.root, "/mnt")))
            continue;
        // A volume of one's own is a block device or a network share mounted whole.
        const bool device = v.device.startsWith("/dev/") || networkTypes.contains(v.fileSystem);
        if (device && !v.bindOfFolder)
            roots << v.root;
    }
    roots.removeDuplicates();
    return roots;
}

std::vector<Volume> mountedVolumes(const QByteArray& mountInfo)
{
    std::vector<Volume> volumes;
    for (const QByteArray& line : mountInfo.split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        const qsizetype dash = f.indexOf("-");
        if (dash < 6 || dash + 2 >= f.size())
            continue;
        const QByteArray root = detail::unescapeMountField(f[3]);
        volumes.push_back({pathtext::decode(detail::unescapeMountField(f[4])), detail::unescapeMountField(f[dash + 2]),
                           f[dash + 1], root != "/"});
    }
    return volumes;
}

std::vector<Volume> mountedVolumesNow() { return mountedVolumes(detail::procText("/proc/self/mountinfo")); }

void DriveListBox::Refresh()
{
    touch();
    // The mounts as the kernel lists them: nothing here touches a volume, which may be a share
    // that stalls.
    setItems(driveRoots(mountedVolumesNow(), pathtext::home()));
}

void DriveListBox::setDrive(const QString& d)
{
    touch();
    const QString root = d;
    // The drive shown is not looked at again; another is, on the job layer: it may be a share
    // that stalls.
    if (root != drive_) {
        const auto ready = std::make_shared<std::atomic<bool>>(false);
        const bool answered = runOnFiles(root.endsWith(u'/') ? root : root + u'/', [root, ready] { *ready = volumeReady(root); });
        if (!answered || !*ready)
            throw RuntimeError(68, QStringLiteral("Device unavailable"));
    }
    const bool differs = root != drive_;
    drive_ = root;
    int i = int(items_.indexOf(root));
    if (i < 0) {
        AddItem(root);
        i = int(items_.size()) - 1;
    }
    listIndex_ = i;
    syncWidget();
    if (differs)
        Change.fire(index_);
}

} // namespace rt
