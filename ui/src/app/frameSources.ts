// The native reads the frame's store runs on: the readiness scan and who the viewer is.
import { scanAndLoad } from "@/features/readiness/scanAndLoad";
import type { FrameSources } from "@/shared/frameStore";
import { ipcApi } from "@/native/ipcApi";

export const frameSources: FrameSources = {
  scan: (folder, announce) => scanAndLoad(ipcApi, folder, announce),
  viewer: () => ipcApi.authViewer(),
};
