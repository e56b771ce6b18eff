// Imported first by the app's script: the moment it starts to run, after the web view has fetched
// and parsed it, as a mark the start-up benchmark reads beside the navigation timing.
performance.mark("page script started");
