#pragma once
// DeferringPrompter: the prompter of a worker thread. A worker may not show
// anything, and the user must see messages and choices in position order, so
// any message or question ends the worker's piece of work with
// PromptDeferred; the calling thread then does that piece again itself with
// the user's prompter, in its turn.

#include "base/prompter.h"

namespace kvf {

// Raised in place of a message or question; deliberately no std::exception,
// so that no handler of the engine's errors takes it for one.
struct PromptDeferred {};

class DeferringPrompter : public Prompter {
public:
    void Warning(const std::string&) override { throw PromptDeferred{}; }
    void Error(const std::string&) override { throw PromptDeferred{}; }
    void Information(const std::string&) override { throw PromptDeferred{}; }
    bool Confirm(const std::string&) override { throw PromptDeferred{}; }
    bool ContinueOrAbort(const std::string&) override { throw PromptDeferred{}; }
    int TwoButton(const std::string&, const std::string&, const std::string&, const std::string&) override {
        throw PromptDeferred{};
    }
    YesNoCancelAnswer YesNoCancel(const std::string&) override { throw PromptDeferred{}; }
    std::optional<std::string> InputText(const std::string&, const std::string&,
                                         const std::string&) override {
        throw PromptDeferred{};
    }
    int ChooseRow(const ChoiceList&) override { throw PromptDeferred{}; }
    void SetBusy(BusyKind) override {}
    void RestoreCursor() override {}
};

} // namespace kvf
