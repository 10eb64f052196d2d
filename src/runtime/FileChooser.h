#pragma once
// The Open and Save As dialogs of both programs (the file dialog service's real side): places,
// a folder box with Back, Up and New Folder, the folder's folders and files in detail columns
// that sort by any header, a name box, a box of the file types and OK and Cancel.
//
// A folder is listed by its names first and shown at once; sizes, dates and what a link leads to
// fill in afterwards, each looked at on the share it lies on (FolderListing.h), so that a link
// into a share that stalls, or a mount point, is a name whose details wait and never holds the
// list. Past a second the dialog names the folder those details wait on. Opening a folder waits
// for its names as a wait for files does (runtime/FileAccess.h): past a second the dialog says
// where the walk stopped, with a Cancel, and keys typed meanwhile are kept. A wait that ends
// without an answer leaves the dialog where it was.
//
// Keys: Enter acts on what has the focus (in the list, opens the folder or chooses the file
// highlighted; in the name box, takes the name); Backspace (outside the name box) and Alt+Up go
// up, Alt+Left goes back, Ctrl+H shows hidden files; the list takes type-ahead.
#include "runtime/Services.h"

#include <QCollator>
#include <QDateTime>
#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace rt {

class EntryLooks;
struct EntryLook;

class FileChooser : public QDialog {
public:
    // A dialog for `request` (its title, filters, first filter, first folder and proposed name).
    explicit FileChooser(const FileDialogRequest& request, QWidget* parent = nullptr);
    ~FileChooser() override;

    // Shows the dialog modally and lists its first folder: the full path chosen, or "" when it
    // was cancelled. In a Save As dialog the name is taken as typed: no extension is added and no
    // question asked about a file of that name; an Open dialog takes only a file that is there.
    QString choose();

    // The folder shown, the files of it the list shows now (after the file type chosen), and all
    // the names it shows, in the list's order.
    QString folder() const { return folder_; }
    QStringList shownFiles() const;
    QStringList shownNames() const;
    // How many entries of the folder shown still wait for their details.
    int detailsWaiting() const;

    // One entry of a folder as the list shows it.
    struct Entry {
        enum Kind { Folder, File, Pending, Gone };   // Pending: a link whose end is not known yet
        QString name;
        Kind kind = Pending;
        bool detailed = false;   // size and date known
        qint64 size = 0;
        QDateTime modified;
    };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Lists `folder` and shows it: false, leaving what was shown, when it is no folder or the
    // wait for it ended first (`first`: the dialog's first folder, shown empty then).
    // `back`: a step back, which the history does not keep.
    bool openFolder(const QString& folder, bool first = false, bool back = false);
    void showEntries();
    void detailFound(int generation, int index, const EntryLook& look);
    void watchDetails();
    // OK, Enter in the name box, or a file chosen in the list.
    void tryChoose();
    // Enter on the list's highlighted entry.
    void activate(QTreeWidgetItem* item);
    void goUp();
    void goBack();
    void newFolder();
    void addPlace(const QString& label, const QString& path);
    // What is at `path`, looked at on the executor while the dialog waits: -1 when the wait
    // ended first.
    int kindOf(const QString& path);
    void note(const QString& text);
    QString patterns() const;

    bool save_ = false;
    QStringList filterPatterns_;
    QString typedPattern_;
    QString folder_;
    QString chosen_;
    QString firstFolder_;
    QStringList history_;
    bool showHidden_ = false;
    std::vector<Entry> entries_;
    std::unique_ptr<EntryLooks> looks_;
    int generation_ = 0;
    int detailsLeft_ = 0;
    bool keyInList_ = false;
    qint64 detailsSince_ = 0;
    QCollator collator_;

    QListWidget* places_ = nullptr;
    QComboBox* folderBox_ = nullptr;
    QToolButton* back_ = nullptr;
    QToolButton* up_ = nullptr;
    QToolButton* newFolder_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QLineEdit* name_ = nullptr;
    QComboBox* filter_ = nullptr;
    QLabel* note_ = nullptr;
    QLabel* detailsNote_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QTimer* detailsWatch_ = nullptr;
};

} // namespace rt
