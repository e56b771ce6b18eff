import type { ComponentProps } from "react";
import { cn } from "@/kit/cn";
import { KindTag } from "@/kit/kind-tag";
import { shortStatusLabel, statusKindOf } from "@/kit/labels";
import { PackageActionButton } from "@/kit/package-action-button";
import { StatusBadge, StatusDot } from "@/kit/status";
import { TruncatedText } from "@/kit/truncated-text";
import { actionOf, PRESET_SOURCE, type ReadinessRow } from "@/features/readiness/model";
import { useRowRun, type RowActionHandler } from "@/features/readiness/useRowRun";
import { isolate } from "@/kit/isolate";

type NextActionRowProps = {
  row: ReadinessRow;
  busy: boolean;
  recentlyFixed: boolean;
  onRowAction: RowActionHandler;
  // Where the row stands in its list, which draws only some of its rows.
  listProps: ComponentProps<"li">;
};

export function NextActionRow({ row, busy, recentlyFixed, onRowAction, listProps }: NextActionRowProps) {
  const { running, run } = useRowRun(row, onRowAction);
  const shownReady = row.status === "Ready" || recentlyFixed;
  const kind = shownReady ? "ready" : statusKindOf(row.status);
  // A package the app cannot install itself is handled at its source, so its button says so.
  const opensSource = row.source !== PRESET_SOURCE && !row.installable;
  return (
    <li
      {...listProps}
      className="readiness-row relative flex flex-wrap items-center gap-x-3 gap-y-2 px-4 py-3"
      data-testid="next-action"
      data-row-id={row.id}
    >
      {running && <span className="readiness-sweep" aria-hidden="true" />}
      <StatusDot kind={kind} className={cn(recentlyFixed && "readiness-flip")} />
      {/* The text gives way first; when it would be narrower than this the rest moves to a line of its own. */}
      <div className="flex min-w-0 flex-[1_1_14rem] flex-col">
        <TruncatedText text={row.name} className="h3" data-testid="row-name" />
        <TruncatedText text={row.details} className="lede" data-testid="row-details" />
      </div>
      <div className="ml-auto flex shrink-0 items-center gap-3">
        <KindTag kind={row.kind} />
        <TruncatedText
          text={`${isolate(row.installedVersion || "—")} → ${isolate(row.requiredVersion)}`}
          className="mono max-w-48 text-xs"
          data-testid="row-versions"
        />
        <StatusBadge kind={kind} text={shownReady ? "Ready" : shortStatusLabel(row.status)} />
        {shownReady ? (
          <span className="min-w-20" />
        ) : (
          <PackageActionButton
            compact
            target={row.name}
            kind={row.kind}
            action={actionOf(row)}
            external={opensSource}
            installing={running}
            disabled={busy}
            onClick={() => void run()}
          />
        )}
      </div>
    </li>
  );
}
