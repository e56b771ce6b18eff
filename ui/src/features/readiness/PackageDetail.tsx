import { kindOf, shortStatusLabel } from "@/kit/labels";
import type { ReadinessRow } from "@/features/readiness/model";

export function PackageDetail({ row }: { row: ReadinessRow }) {
  const fields: [string, string][] = [
    ["Kind", kindOf(row.kind).toUpperCase()],
    ["Source", row.source],
    ["Installed", row.installedVersion || "—"],
    ["Latest", row.requiredVersion],
    ["Required", row.required ? "Yes" : "No"],
    ["Status", shortStatusLabel(row.status)],
  ];
  return (
    <dl className="grid grid-cols-2 gap-x-6 gap-y-2 px-4 py-3 md:grid-cols-3" data-testid="package-detail">
      {fields.map(([label, value]) => (
        <div key={label} className="flex flex-col">
          <dt className="eyebrow">{label}</dt>
          <dd className="mono text-sm" data-field={label}>
            {value}
          </dd>
        </div>
      ))}
      <div className="col-span-full flex flex-col">
        <dt className="eyebrow">Notes</dt>
        <dd className="text-sm" data-field="Notes">
          {row.details}
        </dd>
      </div>
    </dl>
  );
}
