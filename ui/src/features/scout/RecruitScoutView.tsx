import { PageHeader } from "@/kit/page-header";
import type { ScoutHandoff } from "@/features/scout/handoff";

type RecruitScoutViewProps = {
  setStatus: (text: string) => void;
  handoff: ScoutHandoff | null;
  onHandoffConsumed: () => void;
};

export function RecruitScoutView(_props: RecruitScoutViewProps) {
  return (
    <div className="flex flex-col gap-6 fade-up">
      <PageHeader eyebrow="Recruit Scout" title="Score raid applicants" tourTarget="scout-header" />
    </div>
  );
}
