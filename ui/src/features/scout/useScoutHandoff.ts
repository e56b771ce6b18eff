// Raid sign-ups handed to Recruit Scout, held until the scout view takes them.
import { useCallback, useState } from "react";
import { canUseFeature } from "@/shared/access";
import type { ViewId } from "@/shared/viewId";
import type { AuthViewer } from "@/native/records";
import type { FeatureGates } from "@/native/types";
import type { ApplicantSnapshot } from "@/shared/applicantSnapshot";
import { handoffKey, type ScoutHandoff } from "@/features/scout/handoff";

interface ScoutHandoffDeps {
  viewer: AuthViewer;
  featureGates: FeatureGates;
  setView: (view: ViewId) => void;
  setStatusText: (text: string | null) => void;
}

export function useScoutHandoff({ viewer, featureGates, setView, setStatusText }: ScoutHandoffDeps) {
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
