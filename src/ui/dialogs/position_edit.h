#pragma once
// A user's edit of a position, run from a dialog: it either completes or
// leaves the position as it was, and its error is shown, never raised out of
// the event handler.

#include <functional>

namespace kvf {

class Prompter;
class TkvfConstruction;

// Runs `edit` on `position`. When the backup or the edit raises, the position
// is put back and the message shown. Whether the edit completed.
bool EditPosition(TkvfConstruction& position, Prompter& prompter, const std::function<void()>& edit);

} // namespace kvf
