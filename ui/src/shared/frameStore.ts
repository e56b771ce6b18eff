// What several features share for the page's life: the status line, the game folder and what its
// last scan found, and the viewer. The frame makes one store and hands it the native reads it runs
// on; features read it and change it through the hooks of shared/useFrame.ts.
import { DEFAULT_FEATURE_GATES, SIGNED_OUT_VIEWER } from "@/shared/access";
import type { Load, RunBusy } from "@/shared/operations";
import type { ScanOutcome } from "@/shared/scanResults";
import { toServerDataWording } from "@/shared/statusText";
import { errorText } from "@/native/bridge";
import type { AuthViewer, CleanupSuggestion, PresetsOverview } from "@/native/records";

// The last scan's findings; `scanned` says whether any scan has answered yet.
export type ScanResults = Omit<ScanOutcome, "wowPath" | "statusText"> & { scanned: boolean };

export interface FrameState {
  // No text means the line shows the readiness state.
  statusText: string | null;
  // Whether the one operation that runs at a time is running.
  busy: boolean;
  wowPath: string;
  scan: ScanResults;
  viewer: AuthViewer;
  // Whether start-up has read the folder and the viewer: until then the frame claims neither.
  folderRead: boolean;
  viewerRead: boolean;
}

// The native reads behind the state, given by the features that own them.
export interface FrameSources {
  // One readiness scan of the folder ("" for the shell's own), saying so on the status line when
  // `announce` is set.
  scan: (folder: string, announce: boolean) => Promise<ScanOutcome>;
  viewer: () => Promise<AuthViewer>;
}

const NO_SCAN: ScanResults = {
  scanned: false,
  toolkitLoaded: false,
  statuses: [],
  cleanupSuggestions: [],
  presets: null,
  latestCheckedAt: null,
  latestWarnings: [],
  featureGates: DEFAULT_FEATURE_GATES,
};

export function createFrameStore(sources: FrameSources) {
  let state: FrameState = {
    // The start-up is under way from the first view: it reads the folder before anything is asked of it.
    statusText: "Starting Quillmarrow…",
    busy: true,
    wowPath: "",
    scan: NO_SCAN,
    viewer: SIGNED_OUT_VIEWER,
    folderRead: false,
    viewerRead: false,
  };
  const listeners = new Set<() => void>();
  const change = (next: Partial<FrameState>) => {
    state = { ...state, ...next };
    listeners.forEach((listener) => listener());
  };
  const changeScan = (next: Partial<ScanResults>) => change({ scan: { ...state.scan, ...next } });

  // Counts every change of the line, so an operation can tell whether anything spoke after its busy
  // text. An empty text says nothing either.
  let statusChanges = 0;
  const setStatusText = (text: string | null) => {
    statusChanges += 1;
    change({ statusText: text || null });
  };

  const runBusy: RunBusy = async (text, action) => {
    change({ busy: true });
    setStatusText(text);
    const busyTextShown = statusChanges;
    try {
      await action();
      // A quiet operation leaves no busy text behind that reads as still working.
      if (statusChanges === busyTextShown) setStatusText(null);
    } catch (error) {
      setStatusText(toServerDataWording(errorText(error)));
    } finally {
      change({ busy: false });
    }
  };

  // Sign-in, sign-out and role refreshes say who the viewer is now. A viewer read that was asked
  // before one of them answered is older news, even when it answers later, and is not stored.
  let viewerChanges = 0;
  const setChangedViewer = (viewer: AuthViewer) => {
    viewerChanges += 1;
    change({ viewer, viewerRead: true });
  };
  const readViewer = () => sources.viewer().catch(() => SIGNED_OUT_VIEWER);
  const refreshViewer = async (): Promise<AuthViewer> => {
    const changesBefore = viewerChanges;
    const viewer = await readViewer();
    if (viewerChanges === changesBefore) change({ viewer, viewerRead: true });
    return viewer;
  };

  const load: Load = async (folder = state.wowPath, announce = true) => {
    const { wowPath, statusText, ...found } = await sources.scan(folder, announce);
    change({ scan: { ...found, scanned: true }, ...(wowPath !== undefined && { wowPath, folderRead: true }) });
    if (statusText !== undefined) setStatusText(statusText);
    void refreshViewer();
  };

  // Start-up: the viewer is read while the folder is; both answers are stored in one change (the
  // page is drawn once for them, not once each), the viewer's before the folder's, and then that
  // folder is scanned.
  const startUp = async (folderRead: Promise<string | null>) => {
    const changesBefore = viewerChanges;
    const [viewer, folder] = await Promise.all([readViewer(), folderRead]);
    change({
      ...(viewerChanges === changesBefore && { viewer, viewerRead: true }),
      wowPath: folder ?? "",
      folderRead: true,
    });
    await load(folder ?? "", false);
  };

  return {
    get: () => state,
    subscribe: (listener: () => void) => {
      listeners.add(listener);
      return () => void listeners.delete(listener);
    },
    setStatusText,
    runBusy,
    setWowPath: (wowPath: string) => change({ wowPath, folderRead: true }),
    load,
    setCleanupSuggestions: (update: (current: CleanupSuggestion[]) => CleanupSuggestion[]) =>
      changeScan({ cleanupSuggestions: update(state.scan.cleanupSuggestions) }),
    setPresets: (presets: PresetsOverview) => changeScan({ presets }),
    setChangedViewer,
    refreshViewer,
    startUp,
  };
}

export type FrameStore = ReturnType<typeof createFrameStore>;
