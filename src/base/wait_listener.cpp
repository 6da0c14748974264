/*
 * Stores this process's single wait listener pointer, which is set and read without taking
 * ownership.
 */
#include "base/wait_listener.h"

namespace kvf {

namespace {

WaitListener* listener = nullptr;

} // namespace

void SetWaitListener(WaitListener* newListener) {
    listener = newListener;
}

WaitListener* CurrentWaitListener() {
    return listener;
}

} // namespace kvf
