// Raid sign-ups handed to Recruit Scout, held in the frame until the scout view takes them.
import { useCallback } from "react";
import { canUseFeature } from "@/shared/access";
import type { ApplicantSnapshot } from "@/shared/applicantSnapshot";
import { frameSlice, sliceValue, useSliceValue } from "@/shared/frameSlice";
import { useShowView } from "@/shared/navigation";
import { handoffKey, type ScoutHandoff } from "@/shared/scoutHandoff";
import { useFrame } from "@/shared/useFrame";

export const scoutHandoffSlice = frameSlice(() => {
  const handoff = sliceValue<ScoutHandoff | null>(null);
  return { handoff, consume: () => handoff.set(null) };
});

export function useScoutHandoff() {
  const held = scoutHandoffSlice.use();
  const { get, setStatusText } = useFrame();
  const showView = useShowView();
  const scoutHandoff = useSliceValue(held.handoff);

  const launchScout = useCallback(
    (snapshot: ApplicantSnapshot, sessionId: string) => {
      const { viewer, scan } = get();
      if (!canUseFeature(viewer, scan.featureGates, "recruit-tools")) {
        setStatusText("Recruit Scout requires Officer tier.");
        return;
      }
      held.handoff.set({ key: handoffKey(sessionId), snapshot });
      showView("scout");
      setStatusText("Opening Recruit Scout for selected raid signups…");
    },
    [held, get, showView, setStatusText],
  );

  return { scoutHandoff, launchScout, consumeScoutHandoff: held.consume };
}
