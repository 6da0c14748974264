#pragma once
// A prompter that shows nothing: it answers every question No, takes the first
// row of a list, and keeps the error texts, for work done aside from the user
// (a second thread, a check over many files) whose failures are reported
// another way.

#include "base/prompter.h"

#include <string>
#include <vector>

namespace kvf {

class SilentPrompter : public Prompter {
public:
    void Warning(const std::string&) override {}
    void Error(const std::string& text) override { Errors.push_back(text); }
    void Information(const std::string&) override {}
    bool Confirm(const std::string&) override { return false; }
    bool ContinueOrAbort(const std::string&) override { return false; }
    int TwoButton(const std::string&, const std::string&, const std::string&, const std::string&) override {
        return 0;
    }
    YesNoCancelAnswer YesNoCancel(const std::string&) override { return YesNoCancelAnswer::No; }
    std::optional<std::string> InputText(const std::string&, const std::string&,
                                         const std::string&) override {
        return std::nullopt;
    }
    int ChooseRow(const ChoiceList& list) override { return list.Rows.empty() ? -1 : 0; }
    void SetBusy(BusyKind) override {}
    void RestoreCursor() override {}

    std::vector<std::string> Errors;
};

} // namespace kvf
