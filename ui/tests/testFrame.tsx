// A frame store of one test's own, on the frame's own sources (the stand-in bridge answers them),
// its status setter watched, and the wrapper that gives it to what the test renders.
import type { ReactNode } from "react";
import { frameSources } from "@/app/frameSources";
import { createFrameStore } from "@/shared/frameStore";
import { FrameStoreContext } from "@/shared/useFrame";

export function testFrame() {
  const frame = createFrameStore(frameSources);
  const setStatus = vi.spyOn(frame, "setStatusText");
  const wrapper = ({ children }: { children: ReactNode }) => (
    <FrameStoreContext.Provider value={frame}>{children}</FrameStoreContext.Provider>
  );
  return { frame, setStatus, wrapper };
}
