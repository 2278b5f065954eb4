// What the files of the toolbar library share: its per-process state, the allocation of
// its records, the class names, and the geometry of the pieces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "platform/user/usertypes.h"
#include "toolbar/toolbar.h"

namespace toolbar {

inline constexpr const char* kButtonClass = "KOV_ZibButton";
inline constexpr const char* kBalloonClass = "KOV_ZibBalloons";
inline constexpr const char* kToolbarClass = "KOVAL_BalloonToolBar";
inline constexpr uint16_t kToolbarResourceType = 500;
inline constexpr int kMaxToolbarItems = 50;
inline constexpr int16_t kDefaultBalloonDelay = 6;  // timer ticks of 100 ms
inline constexpr user::UINT kBalloonTimerId = 1;
inline constexpr user::UINT kBalloonTimerMs = 100;
inline constexpr int kStringBufferSize = 256;

struct LibraryState {
    user::HINSTANCE instance{};  // the library's own, from LIBMAIN
    int16_t initialised = 0;
    int16_t shutDown = 0;
    int16_t stringIdOffset = 0;                        // nStringIdOffset
    int16_t balloonDelayTicks = kDefaultBalloonDelay;  // nBalloonDelayTicks
    user::HFONT balloonFont{};                         // hFontBalloon
    int16_t colourResolution = 0;
};

LibraryState& Lib();

// Registers the button and the balloon classes; each 1 on success.
int16_t RegisterButtonClass();
int16_t RegisterBalloonClass();

// The variant of a bitmap for the display's colour depth: ids of 1000 and more + 1 on a
// display of more than 4 bits per pixel. Nothing calls it.
uint16_t BitmapIdForColourDepth(uint16_t id);

// Records are allocated zeroed through one function, so that tests can make any
// allocation fail.
enum class AllocKind { kToolbar, kSlots, kButton, kBalloon, kText };
void* Allocate(AllocKind kind, size_t bytes);
void Release(void* p);

// Balloons of buttons and of GUITCREATEBALLOON.
void CreateBalloon(GuitBalloon* b, user::HINSTANCE instance, uint16_t stringId);
void DestroyBalloon(GuitBalloon* b);  // the window and the text; the caller frees the record
void CreateButton(GuitButton* b, user::HWND parent, user::HBITMAP strip, uint16_t commandId,
                  GuitRect place, GuitRect image, user::HINSTANCE instance,
                  uint16_t balloonStringId, uint16_t style);
void FreeButton(GuitButton* b);  // destroys its window when it has one and frees the record

namespace test {
// Library state as before LIBMAIN, and no allocation hook.
void ResetLibrary();
// Called before every allocation; answering false makes it fail.
void SetAllocHook(std::function<bool(AllocKind)> hook);
}  // namespace test

}  // namespace toolbar
