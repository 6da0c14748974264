/*
 * Guards one document file. Open takes the file's OpenMark and records its FileStamp, asking for
 * read-only when another program holds the mark. A timer touches the held mark every hour so that
 * it never looks abandoned, and holdMark is the one place that sets the mark, running the timer
 * only while one is held. BeforeSave compares the file with the stamp and asks before overwriting;
 * Saved and Moved refresh stamp and mark after a write.
 */
#include "ui/windows/document_guard.h"

#include "base/open_mark.h"
#include "base/prompter.h"
#include "qt/qt_text.h"

#include <chrono>
#include <ctime>
#include <filesystem>

namespace kvf {

namespace {

// A living holder renews its mark well within the day after which a mark counts as abandoned.
constexpr std::chrono::hours kTouchEvery{1};

std::string localTime(std::time_t time) {
    std::tm parts{};
    ::localtime_r(&time, &parts);
    char text[32];
    // The pattern yields 16 characters, well within the 32-byte buffer.
    std::strftime(text, sizeof text, "%d.%m.%Y %H:%M", &parts);
    return text;
}

std::string holderText(const OpenMarkHolder& holder) {
    return "пользователь " + holder.User + ", компьютер " + holder.Computer + ", с " + localTime(holder.Time);
}

} // namespace

const DocumentWords OrderWords{"Заказ", "заказ", "открыт", "был отмечен", "его"};
const DocumentWords SelectionWords{"Выборка", "выборку", "открыта", "была отмечена", "ее"};

TDocumentGuard::TDocumentGuard(Prompter& prompter, const DocumentWords& words)
    : prompter_(prompter), words_(words) {
    // One hour becomes 3,600,000 ms for the timer.
    touch_.setInterval(std::chrono::duration_cast<std::chrono::milliseconds>(kTouchEvery));
    QObject::connect(&touch_, &QTimer::timeout, [this] {
        if (mark_)
            mark_->Touch();
    });
}

TDocumentGuard::~TDocumentGuard() = default;

bool TDocumentGuard::Open(const std::string& file) {
    // The stamp is read before the mark is taken, so a change made after this point shows up in
    // BeforeSave.
    stamp_ = ReadFileStamp(file);
    OpenMark::Attempt attempt = OpenMark::Take(file);
    holdMark(std::move(attempt.Mark));
    readOnly_ = attempt.Result == OpenMark::Outcome::HeldByOther;
    // A stale mark taken over only gets a note; the document opens for editing.
    if (attempt.Result == OpenMark::Outcome::TakenOver) {
        prompter_.Information(std::string(words_.Noun) + " " + file + " " + words_.Marked + " открытым (" +
                              holderText(attempt.Previous) +
                              "), но та программа уже не работает. Отметка снята, " + words_.Accusative +
                              " можно изменять.");
    }
    if (!readOnly_)
        return true;
    // Answer 1 is "Только чтение"; any other answer cancels the open.
    return prompter_.TwoButton(std::string(words_.Noun) + " уже " + words_.Opened,
                               std::string(words_.Noun) + " " + file + " уже " + words_.Opened + ":\r\n" +
                                   holderText(attempt.Previous) + ".\r\nОткрыть " + words_.Pronoun +
                                   " только для чтения? Изменения можно будет сохранить только в копию.",
                               "Только чтение", "Отмена") == 1;
}

bool TDocumentGuard::Recovered(const std::string& file) {
    // Mark, read-only flag and stamp are cleared first, so a cancelled Open or an empty name
    // leaves nothing of an earlier file behind.
    holdMark(nullptr);
    readOnly_ = false;
    stamp_.reset();
    if (file.empty())
        return true;
    if (!Open(file))
        return false;
    // No file has an inode of 0, so the stamp differs from the file's whatever it holds now.
    stamp_ = FileStamp{};
    return true;
}

void TDocumentGuard::Saved(const std::string& file) {
    stamp_ = ReadFileStamp(file);
    if (mark_)
        mark_->Touch();
}

void TDocumentGuard::Moved(const std::string& file) {
    holdMark(nullptr);
    // The old mark is released before the new one is taken; the outcome of Take is not checked.
    holdMark(OpenMark::Take(file).Mark);
    readOnly_ = false;
    Saved(file);
}

std::optional<bool> TDocumentGuard::BeforeSave(const std::string& file,
                                               const std::function<bool()>& saveCopy) {
    // No change since the stamp means the save simply goes on.
    if (!FileChangedSince(file, stamp_))
        return std::nullopt;
    switch (
        prompter_.TwoButtonOrCancel("Файл изменен",
                                    "Файл " + file + " изменен другой программой после того, как " +
                                        words_.Accusative + " открыли или сохранили здесь.\r\nПерезаписать " +
                                        "его, сохранить " + words_.Accusative + " как копию или отменить?",
                                    "Перезаписать", "Сохранить как копию")) {
    // Answer 1, "Перезаписать", lets the save go on; 2 returns whatever the copy save returned;
    // anything else cancels with false.
    case 1:
        return std::nullopt;
    case 2:
        return saveCopy();
    default:
        return false;
    }
}

QString TDocumentGuard::Caption(const std::string& file) const {
    return readOnly_ ? qs(file + " [только чтение]") : qs(file);
}

std::string TDocumentGuard::CopyName(const std::string& file) {
    // Only the file name is kept: "/data/orders/a.ord" gives "a_копия.ord", without its folder.
    const std::filesystem::path path(file);
    return path.stem().string() + "_копия" + path.extension().string();
}

void TDocumentGuard::RefuseOriginal(const std::string& file) {
    prompter_.Error(std::string(words_.Noun) + " " + words_.Opened + " только для чтения: файл " + file +
                    " не перезаписывается. Сохраните копию под другим именем.");
}

void TDocumentGuard::holdMark(std::unique_ptr<OpenMark> mark) {
    mark_ = std::move(mark);
    if (mark_)
        touch_.start();
    else
        touch_.stop();
}

} // namespace kvf
