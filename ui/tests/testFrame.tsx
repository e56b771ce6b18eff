// A frame store of one test's own, on the frame's own sources (the stand-in bridge answers them),
// its status setter watched, the frame's way to another view a spy, and the wrapper that gives both
// to what the test renders.
import type { ReactNode } from "react";
import { frameSources } from "@/app/frameSources";
import { createFrameStore } from "@/shared/frameStore";
import { ShowViewContext, type ShowView } from "@/shared/navigation";
import { FrameStoreContext } from "@/shared/useFrame";

export function testFrame() {
  const frame = createFrameStore(frameSources);
  const setStatus = vi.spyOn(frame, "setStatusText");
  const showView = vi.fn<ShowView>();
  const wrapper = ({ children }: { children: ReactNode }) => (
    <FrameStoreContext.Provider value={frame}>
      <ShowViewContext.Provider value={showView}>{children}</ShowViewContext.Provider>
    </FrameStoreContext.Provider>
  );
  return { frame, setStatus, showView, wrapper };
}
