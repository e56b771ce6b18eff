// The frame's store as the features reach it: its operations, and each part of its state read
// alone, so a component is drawn again only when the part it reads changes.
import { createContext, useContext, useSyncExternalStore } from "react";
import { canUseFeature, type GateKey } from "@/shared/access";
import type { FrameState, FrameStore } from "@/shared/frameStore";

export const FrameStoreContext = createContext<FrameStore | null>(null);

// The operations (the status line, the game folder, the scan, the viewer) and `get`, the state as
// it is when an operation runs.
export function useFrame(): FrameStore {
  const store = useContext(FrameStoreContext);
  if (!store) throw new Error("useFrame must be used within a FrameStoreContext.");
  return store;
}

function useFramePart<T>(part: (state: FrameState) => T): T {
  const store = useFrame();
  const read = () => part(store.get());
  // The page's prerendered views render the store as it starts.
  return useSyncExternalStore(store.subscribe, read, read);
}

export function useStatusLine() {
  const statusText = useFramePart((state) => state.statusText);
  const busy = useFramePart((state) => state.busy);
  return { statusText, busy };
}

export const useGameFolder = () => useFramePart((state) => state.wowPath);
export const useScanResults = () => useFramePart((state) => state.scan);
export const useViewer = () => useFramePart((state) => state.viewer);
// The folder and the viewer once start-up has read them, null before: for what must claim nothing
// about them until then.
export const useReadGameFolder = () => useFramePart((state) => (state.folderRead ? state.wowPath : null));
export const useReadViewer = () => useFramePart((state) => (state.viewerRead ? state.viewer : null));

// Whether the viewer's tier reaches the gated feature, by the gates of the last scan.
export function useFeatureAllowed(key: GateKey): boolean {
  const viewer = useViewer();
  const { featureGates } = useScanResults();
  return canUseFeature(viewer, featureGates, key);
}
