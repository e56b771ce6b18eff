import { PageHeader } from "@/kit/page-header";

export function CoachView() {
  return (
    <div className="flex flex-col gap-6 fade-up">
      <PageHeader eyebrow="Marshal 14" title="Raid coach" tourTarget="coach-header" />
    </div>
  );
}
