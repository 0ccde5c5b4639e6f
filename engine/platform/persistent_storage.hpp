#pragma once
// Saved files outlast the game: on the desktop the file system keeps them as written; in the
// browser they live in memory above the page's IndexedDB storage and are copied down after each
// save (web/pre.js mounts that storage on browserSaveFolder and loads it before the game starts).

namespace tb {

// The folder of the browser build's saves, kept in the page's persistent storage.
inline constexpr const char* kBrowserSaveFolder = "/save";

// Makes the files written so far outlast the page. Returns at once: the browser copies them in
// the background. Nothing to do on the desktop.
void persistSavedFiles();

}  // namespace tb
