import type { ApplicantSnapshot } from "@/shared/applicantSnapshot";
import { SignupSheet } from "@/features/raid-signups/SignupSheet";
import { useRaidSignups } from "@/features/raid-signups/useRaidSignups";

type RaidSignupsViewProps = {
  setStatus: (text: string) => void;
  // Whether the viewer's tier reaches Recruit Scout.
  canScout: boolean;
  onLaunchScout: (snapshot: ApplicantSnapshot, sessionId: string) => void;
};

// The sheet with its own state, loaded each time the view is shown.
export function RaidSignupsView({ setStatus, canScout, onLaunchScout }: RaidSignupsViewProps) {
  const sheet = useRaidSignups({ setStatus, onLaunchScout });
  return <SignupSheet sheet={sheet} canScout={canScout} />;
}
