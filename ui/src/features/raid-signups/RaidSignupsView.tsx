import { PageHeader } from "@/kit/page-header";

export function RaidSignupsView() {
  return (
    <div className="flex flex-col gap-6 fade-up">
      <PageHeader eyebrow="Raid Signups" title="Raid sign-ups" tourTarget="raid-signups-header" />
    </div>
  );
}
