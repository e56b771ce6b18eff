import { ChevronDown, ChevronUp } from "lucide-react";
import type { KeyboardEvent, MouseEvent } from "react";
import { PackageActionButton } from "@/kit/package-action-button";
import { INSTALL_EXTERNALLY } from "@/kit/labels";
import { actionOf, type ReadinessRow } from "@/features/readiness/model";

type PackageRowControlProps = {
  row: ReadinessRow;
  busy: boolean;
  running: boolean;
  expanded: boolean;
  chevron?: boolean;
  onRun: () => void;
};

const keepToRow = (event: MouseEvent | KeyboardEvent) => event.stopPropagation();

// The last cell of a package row: its action, the source link, or the detail toggle text.
export function PackageRowControl({ row, busy, running, expanded, chevron = false, onRun }: PackageRowControlProps) {
  const external = row.status === INSTALL_EXTERNALLY;
  if (row.installable || external) {
    return (
      <span onClick={keepToRow} onKeyDown={keepToRow}>
        <PackageActionButton
          compact
          target={row.name}
          kind={row.kind}
          action={actionOf(row)}
          external={external}
          installing={running}
          disabled={busy}
          onClick={onRun}
        />
      </span>
    );
  }
  return (
    <span className="flex items-center gap-1 text-sm text-[var(--text-secondary)]" data-testid="detail-toggle">
      {expanded ? "Hide" : "Details"}
      {chevron && (expanded ? <ChevronUp className="size-4" /> : <ChevronDown className="size-4" />)}
    </span>
  );
}

// Enter and Space toggle a focused row as a click does.
export function toggleKeys(toggle: () => void) {
  return (event: KeyboardEvent) => {
    if (event.key !== "Enter" && event.key !== " ") return;
    event.preventDefault();
    toggle();
  };
}
