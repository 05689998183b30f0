// Preloaded into sanitizer test runs: libraries stay mapped until exit, so LeakSanitizer can
// name the plugin or driver behind a block instead of reporting an unknown module.
int dlclose(void *handle)
{
    (void)handle;
    return 0;
}
