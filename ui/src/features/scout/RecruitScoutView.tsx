import { PageHeader } from "@/kit/page-header";

export function RecruitScoutView() {
  return (
    <div className="flex flex-col gap-6 fade-up">
      <PageHeader eyebrow="Recruit Scout" title="Score raid applicants" tourTarget="scout-header" />
    </div>
  );
}
