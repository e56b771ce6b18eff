// Raid sign-ups handed to Recruit Scout, held until the scout view takes them.
import { useCallback, useState } from "react";
import { canUseFeature } from "@/shared/access";
import { useFrame, useScanResults, useViewer } from "@/shared/useFrame";
import type { ViewId } from "@/shared/viewId";
import type { ApplicantSnapshot } from "@/shared/applicantSnapshot";
import { handoffKey, type ScoutHandoff } from "@/shared/scoutHandoff";

export function useScoutHandoff(setView: (view: ViewId) => void) {
  const { setStatusText } = useFrame();
  const viewer = useViewer();
  const { featureGates } = useScanResults();
  const [scoutHandoff, setScoutHandoff] = useState<ScoutHandoff | null>(null);

  const launchScout = useCallback(
    (snapshot: ApplicantSnapshot, sessionId: string) => {
      if (!canUseFeature(viewer, featureGates, "recruit-tools")) {
        setStatusText("Recruit Scout requires Officer tier.");
        return;
      }
      setScoutHandoff({ key: handoffKey(sessionId), snapshot });
      setView("scout");
      setStatusText("Opening Recruit Scout for selected raid signups…");
    },
    [viewer, featureGates, setView, setStatusText],
  );
  const consumeScoutHandoff = useCallback(() => setScoutHandoff(null), []);

  return { scoutHandoff, launchScout, consumeScoutHandoff };
}
