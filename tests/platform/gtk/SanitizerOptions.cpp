// Sanitizer defaults of this test program: whole stacks for every allocation, so that the leak
// check sees the GTK frame behind what the file chooser leaves allocated through GLib (the
// suppressions in tests/lsan.supp name GTK; the fast unwinder stops at GLib's first frame).
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
