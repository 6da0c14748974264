#pragma once
// TDocumentGuard: what keeps two programs (or two windows) from undoing each
// other's work on one order or selection file. The window holds the file's
// open mark (base/open_mark.h) while it shows the file, or shows it read-only
// when another living program holds it; it remembers the file's stamp
// (base/file_stamp.h) when it loads or saves it, and asks before it saves over
// an image that someone else wrote meanwhile. Every question and note goes
// through the Prompter.

#include "base/file_stamp.h"

#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kvf {

class OpenMark;
class Prompter;

// The words of the messages for one kind of document.
struct DocumentWords {
    const char* Noun;       // "Заказ"
    const char* Accusative; // "заказ"
    const char* Opened;     // "открыт"
    const char* Marked;     // "был отмечен"
    const char* Pronoun;    // "его"
};

extern const DocumentWords OrderWords;
extern const DocumentWords SelectionWords;

class TDocumentGuard {
public:
    TDocumentGuard(Prompter& prompter, const DocumentWords& words);
    ~TDocumentGuard();
    TDocumentGuard(const TDocumentGuard&) = delete;
    TDocumentGuard& operator=(const TDocumentGuard&) = delete;

    // Before the file is loaded: takes its mark and its stamp. When another
    // living program holds the mark, says who and since when and asks: true
    // for read-only (no mark held), false for Cancel. A stale mark taken over
    // gets a note.
    bool Open(const std::string& file);
    // The window shows a recovery copy of `file` (empty: a document never
    // saved) instead of the file itself: the file's mark is taken as Open
    // takes it (false for Cancel), and the first save over the file asks,
    // since nobody knows which image of it the copy started from.
    bool Recovered(const std::string& file);
    // The file as this window has just written it: its stamp now.
    void Saved(const std::string& file);
    // The window has saved its document under another name and goes on with
    // that file: the old mark goes, the new file's is taken quietly (none when
    // another program holds it), and the window is no longer read-only.
    void Moved(const std::string& file);
    // Before saving over `file`: when it is not as this window last saw it,
    // the question "Перезаписать", "Сохранить как копию", "Отмена". Nothing
    // when the save goes on (unchanged, or "Перезаписать"); else how it ended:
    // `saveCopy`'s result for the copy, false for "Отмена".
    std::optional<bool> BeforeSave(const std::string& file, const std::function<bool()>& saveCopy);

    bool ReadOnly() const { return readOnly_; }
    // The window's title for `file`, with " [только чтение]" while read-only.
    QString Caption(const std::string& file) const;
    // The name offered for the copy of a read-only document: "NAME_копия.EXT".
    static std::string CopyName(const std::string& file);
    // The refusal of a save over the file of a read-only document.
    void RefuseOriginal(const std::string& file);

private:
    void holdMark(std::unique_ptr<OpenMark> mark);

    Prompter& prompter_;
    const DocumentWords& words_;
    std::unique_ptr<OpenMark> mark_;
    std::optional<FileStamp> stamp_;
    bool readOnly_ = false;
    QTimer touch_;
};

} // namespace kvf
