// Imported first by the page's entry: the moment its script starts to run, after the web view has
// fetched and parsed it, as a mark the start-up benchmark reads beside the navigation timing.
performance.mark("page script started");
