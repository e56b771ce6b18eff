import type { ReactNode } from "react";
import { isSignedIn, requiredTierFor, type GateKey } from "@/shared/access";
import { useFeatureAllowed, useReadViewer, useScanResults } from "@/shared/useFrame";
import { AccessGate } from "@/features/auth/AccessGate";
import { ACCESS_CARDS, BOSS_TOOLS_SIGNED_OUT_SUBTEXT } from "@/features/auth/accessCards";
import { useSignInControls } from "@/features/auth/useSignIn";

type FeatureGateProps = {
  feature: "recruit-tools" | "boss-tools" | "raid-coach";
  // Whether its view is on show.
  shown: boolean;
  // Content that keeps its work going while another view is on show (the coach's live streams)
  // stays drawn, hidden, once the viewer may use it.
  keptWhileHidden?: boolean;
  children: ReactNode;
};

// A gated feature's view once the viewer's tier reaches it, else its access card.
export function FeatureGate({ feature, shown, keptWhileHidden = false, children }: FeatureGateProps) {
  if (useFeatureAllowed(feature)) {
    if (keptWhileHidden) return <div hidden={!shown}>{children}</div>;
    return shown ? children : null;
  }
  return shown ? <AccessCardOf feature={feature} /> : null;
}

function AccessCardOf({ feature }: { feature: GateKey }) {
  const viewer = useReadViewer();
  const { featureGates } = useScanResults();
  const controls = useSignInControls();
  const subText =
    feature === "boss-tools" && viewer !== null && !isSignedIn(viewer) ? BOSS_TOOLS_SIGNED_OUT_SUBTEXT : undefined;
  return (
    <AccessGate
      viewer={viewer}
      requiredTier={requiredTierFor(featureGates, feature)}
      {...ACCESS_CARDS[feature]!}
      subText={subText}
      {...controls}
    />
  );
}
