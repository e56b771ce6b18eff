// The frame store's two operations that features run their work through.

// Runs one operation with its busy text on the status line (one at a time); its failure shows
// there too.
export type RunBusy = (text: string, action: () => Promise<void>) => Promise<void>;

// Scans again, in the given game folder or the frame's own, and says so on the status line unless
// told not to.
export type Load = (folder?: string, announce?: boolean) => Promise<void>;
