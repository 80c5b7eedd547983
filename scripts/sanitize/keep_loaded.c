/* Preloaded by `scripts/test --sanitize`: shared libraries stay mapped until exit, so LeakSanitizer
 * can name the module behind a GL driver's leak (and lsan.supp can match it) instead of reporting an
 * "<unknown module>" that the driver unloaded at teardown. */
int dlclose(void *handle) {
  (void)handle;
  return 0;
}
