#pragma once
// The Open and Save As dialogs of both programs (the file dialog service's real side): a folder
// box, the folder's folders and files in their detail columns, a name box, a box of the file
// types and OK and Cancel. Every look at a folder or a file runs on the job layer as a wait for
// files (runtime/FileAccess.h): a folder on a share that stalls, or one that holds a link into
// such a share, never stops the window; past a second the dialog says what it waits for, with a
// Cancel, and Escape ends the wait. A wait that ends without an answer leaves the dialog where
// it was (a first folder that gave none shows empty), and one that the safety net ended says so.
#include "runtime/Services.h"

#include <QDateTime>
#include <QDialog>
#include <QString>
#include <QStringList>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace rt {

class FileChooser : public QDialog {
public:
    // A dialog for `request` (its title, filters, first filter, first folder and proposed name).
    explicit FileChooser(const FileDialogRequest& request, QWidget* parent = nullptr);

    // Shows the dialog modally and lists its first folder: the full path chosen, or "" when it
    // was cancelled. In a Save As dialog the name is taken as typed: no extension is added and no
    // question asked about a file of that name; an Open dialog takes only a file that is there.
    QString choose();

    // The folder shown, and the files of it the list shows now (after the file type chosen).
    QString folder() const { return folder_; }
    QStringList shownFiles() const;

    // One entry of a folder as the list shows it.
    struct Entry {
        QString name;
        bool folder = false;
        qint64 size = 0;
        QDateTime modified;
    };

private:
    // Lists `folder` and shows it: false, leaving what was shown, when it is no folder or the
    // wait for it ended first (`first`: the dialog's first folder, shown empty then).
    bool openFolder(const QString& folder, bool first = false);
    void showEntries();
    // OK, Return in the name box, or a double-click on a file.
    void tryChoose();
    // What is at `path`, looked at on the job layer: 0 nothing, 1 a folder, 2 a regular file,
    // 3 something else; -1 when the wait ended first.
    int kindOf(const QString& path);
    void note(const QString& text);
    QString patterns() const;

    bool save_ = false;
    QStringList filterPatterns_;
    QString typedPattern_;
    QString folder_;
    QString chosen_;
    std::vector<Entry> entries_;

    QComboBox* folderBox_ = nullptr;
    QToolButton* up_ = nullptr;
    QTreeWidget* list_ = nullptr;
    QLineEdit* name_ = nullptr;
    QComboBox* filter_ = nullptr;
    QLabel* note_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QString firstFolder_;
};

} // namespace rt
