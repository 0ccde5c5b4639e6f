// Runs inside the game's script before the game starts. The save folder lives in the page's
// IndexedDB storage: it is loaded before main() and copied back after each save and whenever the
// page is hidden (a phone may end a hidden page without warning).
(function () {
  // engine/platform/persistent_storage.hpp names the same folder.
  var saveFolder = '/save';
  var copying = false;
  var again = false;

  function persist() {
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    FS.syncfs(false, function (error) {
      copying = false;
      if (error) console.warn('saves were not copied to the browser storage: ' + error);
      if (again) {
        again = false;
        persist();
      } else if (Module.onSavesPersisted) {
        Module.onSavesPersisted();
      }
    });
  }
  Module.tbPersistSaves = persist;

  // The running game as JSON (web/scene_probe.hpp), or null before it starts and after it ends.
  Module.tbProbe = function () {
    if (!Module.tbRun) return null;
    var text = Module._tb_web_probe(Module.tbRun);
    if (!text) return null;
    var probe = JSON.parse(UTF8ToString(text));
    Module._free(text);
    return probe;
  };

  Module.preRun = [].concat(Module.preRun || [], function () {
    FS.mkdir(saveFolder);
    FS.mount(IDBFS, {}, saveFolder);
    addRunDependency('saves');
    FS.syncfs(true, function (error) {
      if (error) console.warn('the saves could not be read from the browser storage: ' + error);
      removeRunDependency('saves');
    });
  });

  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden' && runtimeInitialized) persist();
  });
  window.addEventListener('pagehide', function () {
    if (runtimeInitialized) persist();
  });
})();
