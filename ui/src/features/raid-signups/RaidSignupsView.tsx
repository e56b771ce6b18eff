import type { ApplicantSnapshot } from "@/shared/applicantSnapshot";
import { useFrame } from "@/shared/useFrame";
import { SignupSheet } from "@/features/raid-signups/SignupSheet";
import { useRaidSignups } from "@/features/raid-signups/useRaidSignups";

type RaidSignupsViewProps = {
  // Whether the viewer's tier reaches Recruit Scout.
  canScout: boolean;
  onLaunchScout: (snapshot: ApplicantSnapshot, sessionId: string) => void;
};

// The sheet with its own state, loaded each time the view is shown.
export function RaidSignupsView({ canScout, onLaunchScout }: RaidSignupsViewProps) {
  const { setStatusText } = useFrame();
  const sheet = useRaidSignups({ setStatus: setStatusText, onLaunchScout });
  return <SignupSheet sheet={sheet} canScout={canScout} />;
}
