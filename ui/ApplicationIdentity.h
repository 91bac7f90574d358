#pragma once

// What the desktop shows of Quorvane beside its window and title: its version, its icon on
// the taskbar and every window, and Qt's own texts (context menus, standard buttons) in the
// user's language. Call once the application object exists.
void InstallApplicationIdentity();
