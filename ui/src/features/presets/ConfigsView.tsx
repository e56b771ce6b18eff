import { PageHeader } from "@/kit/page-header";

export function ConfigsView() {
  return (
    <div className="flex flex-col gap-6 fade-up">
      <PageHeader eyebrow="Configs" title="Guild configs" tourTarget="configs-header" />
    </div>
  );
}
