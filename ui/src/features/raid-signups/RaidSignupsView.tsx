import { useFrame, useFeatureAllowed } from "@/shared/useFrame";
import { useScoutHandoff } from "@/shared/useScoutHandoff";
import { SignupSheet } from "@/features/raid-signups/SignupSheet";
import { useRaidSignups } from "@/features/raid-signups/useRaidSignups";

// The sheet with its own state, loaded each time the view is shown; the sign-ups it hands on go to
// Recruit Scout.
export function RaidSignupsView() {
  const { setStatusText } = useFrame();
  const { launchScout } = useScoutHandoff();
  const sheet = useRaidSignups({ setStatus: setStatusText, onLaunchScout: launchScout });
  return <SignupSheet sheet={sheet} canScout={useFeatureAllowed("recruit-tools")} />;
}
