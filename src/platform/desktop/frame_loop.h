// Who drives the frames. On the desktop the program loops; in the browser the page calls one
// frame per animation frame it shows, and the program hands the loop over instead of blocking.
#pragma once
#include <functional>
#include <string>

namespace plat {

class Scene;

// Runs the program's body and returns its exit code. In the browser the body runs on a stack of
// its own that outlives the call, so the objects the frame loop works on stay alive after the
// browser takes the loop over (the page's own stack is reused by everything it calls).
int RunProgram(const std::function<int()>& body);

// Calls `frame` until it returns false. In the browser this does not return: the frames go on
// after the caller's stack is left as it is (its objects stay alive for the life of the page).
void RunFrames(std::function<bool()> frame);

// In the browser, lets the page read the game's state (a JSON text, the same as --dump-state) and
// find a shown button by its label while the game runs, for the page's own test driver. Nothing on
// the desktop, where --dump-state and --script do that.
void ShareWithPage(Scene& scene, std::function<std::string()> state);

// Whether the program may end without tearing down what it built, which frees nothing the system
// would not take back anyway and so saves the time of freeing it piece by piece. Not in builds that
// look for leaks (AddressSanitizer), which must see everything freed, nor in the browser, whose
// page keeps the game.
bool CanLeaveWithoutTeardown();

// Ends the process at once with `code` once the standard streams and the log are written out; the
// system takes back the memory, the open files and their locks. What must outlast the process
// (the settings store closed, a data folder's lock, a throwaway folder removed) is the caller's
// to finish first. Only where CanLeaveWithoutTeardown().
[[noreturn]] void LeaveProcess(int code);

}  // namespace plat
