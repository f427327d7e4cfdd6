// Leak suppressions of this test program beside tests/lsan.supp: the file chooser leaves caches
// that GTK allocates through GLib, and the fast unwinder stops at GLib's first frame, so the
// GTK suppression cannot see them (whole allocation stacks would find GTK, but make GTK too
// slow under the sanitizers for the dialogs' timing). Only this program of the backend's own
// tests suppresses GLib's allocations.
extern "C" const char* __lsan_default_suppressions() { return "leak:libglib-2.0.so\n"; }
