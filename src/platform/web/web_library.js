// The imports of the web machine (web_imports.h). The page hands its object to the module as
// Module.brondelPage; these functions are the seam between the two. The two that wait return to the
// browser while they wait (ASYNCIFY: they are listed in -sASYNCIFY_IMPORTS) and resume the program
// when the key has come or the time is up.
mergeInto(LibraryManager.library, {
  brondel_web_present: function (cells, column, row, cursorStart, cursorEnd) {
    Module['brondelPage'].present(HEAPU8.subarray(cells, cells + 4000), column, row, cursorStart, cursorEnd);
  },

  brondel_web_take_key: function () {
    return Module['brondelPage'].takeKey();
  },

  brondel_web_await_key: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      Module['brondelPage'].whenKey(function () { wakeUp(0); });
    });
  },

  brondel_web_flush_keys: function () {
    Module['brondelPage'].flushKeys();
  },

  brondel_web_sleep: function (milliseconds) {
    return Asyncify.handleSleep(function (wakeUp) {
      Module['brondelPage'].sleep(milliseconds, function () { wakeUp(0); });
    });
  },

  brondel_web_said: function (text, length) {
    Module['brondelPage'].said(HEAPU8.slice(text, text + length));
  },

  brondel_web_persist: function () {
    Module['brondelPage'].persist();
  },

  brondel_web_ended: function (code) {
    Module['brondelPage'].ended(code);
  },
});
