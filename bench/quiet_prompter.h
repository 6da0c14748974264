#pragma once
// The prompter of the benchmarks: every question answered OK or Yes, the
// first row of any list taken, nothing shown.

#include "base/prompter.h"

#include <stdexcept>

namespace kvf {

class QuietPrompter : public Prompter {
public:
    // With `errorsEnd` an error box ends the benchmark with its text; without,
    // it is passed over like the other messages.
    explicit QuietPrompter(bool errorsEnd = false) : errorsEnd_(errorsEnd) {}

    void Warning(const std::string&) override {}
    void Error(const std::string& text) override {
        if (errorsEnd_)
            throw std::runtime_error(text);
    }
    void Information(const std::string&) override {}
    bool Confirm(const std::string&) override { return true; }
    bool ContinueOrAbort(const std::string&) override { return true; }
    int TwoButton(const std::string&, const std::string&, const std::string&, const std::string&) override {
        return 1;
    }
    YesNoCancelAnswer YesNoCancel(const std::string&) override { return YesNoCancelAnswer::Yes; }
    std::optional<std::string> InputText(const std::string&, const std::string&,
                                         const std::string&) override {
        return std::nullopt;
    }
    int ChooseRow(const ChoiceList&) override { return 0; }
    void SetBusy(BusyKind) override {}
    void RestoreCursor() override {}

private:
    bool errorsEnd_;
};

} // namespace kvf
