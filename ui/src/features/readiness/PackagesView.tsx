import { LayoutGrid, List, Search } from "lucide-react";
import { useMemo, useState } from "react";
import { Card } from "@/kit/card";
import { cn } from "@/kit/cn";
import { EmptyState } from "@/kit/empty-state";
import { InputGroup, InputGroupAddon, InputGroupInput } from "@/kit/input-group";
import { KindTag } from "@/kit/kind-tag";
import { shortStatusLabel, statusKindOf } from "@/kit/labels";
import { PageHeader } from "@/kit/page-header";
import { Separator } from "@/kit/separator";
import { StatusBadge, StatusDot } from "@/kit/status";
import { Table, TableBody, TableCell, TableHead, TableHeader, TableRow } from "@/kit/table";
import { ToggleGroup, ToggleGroupItem } from "@/kit/toggle-group";
import { TruncatedText } from "@/kit/truncated-text";
import { useWindowedList } from "@/kit/use-windowed-list";
import { CleanupSection } from "@/features/readiness/CleanupSection";
import type { ReadinessRow } from "@/features/readiness/model";
import { PackageDetail } from "@/features/readiness/PackageDetail";
import {
  filterRows,
  KIND_FILTERS,
  kindCounts,
  STATUS_FILTERS,
  statusCounts,
  type KindFilter,
  type StatusFilter,
} from "@/features/readiness/packageFilters";
import { PackageRowControl, toggleKeys } from "@/features/readiness/PackageRowControl";
import { rowPlaces } from "@/features/readiness/rowPlaces";
import type { PackageDensity, PackageListLayout } from "@/features/readiness/usePackageListLayout";
import type { ReadinessActions } from "@/features/readiness/useReadinessActions";
import { useRowRun, type RowActionHandler } from "@/features/readiness/useRowRun";
import type { CleanupSuggestion } from "@/native/records";
import "@/features/readiness/readiness.css";

type PackagesViewProps = {
  rows: ReadinessRow[];
  cleanupSuggestions: CleanupSuggestion[];
  layout: PackageListLayout;
  actions: Pick<ReadinessActions, "recentlyFixed" | "handleRowAction" | "keepSuggestion" | "removeSuggestion">;
  busy: boolean;
};

type RowProps = {
  row: ReadinessRow;
  busy: boolean;
  fixed: boolean;
  expanded: boolean;
  onToggle: () => void;
  onRowAction: RowActionHandler;
  // The row's place among the list's entries (its detail, when open, the one after it).
  place: number;
  count: number;
  windowRow: Record<string, string>;
};

type ListProps = { shown: ReadinessRow[]; rowProps: (row: ReadinessRow, index: number) => Omit<RowProps, "windowRow"> };

// Heights of a row before it is drawn.
const COMPACT_ROW_ESTIMATE = 45;
const ROOMY_ROW_ESTIMATE = 72;

export function PackagesView({ rows, cleanupSuggestions, layout, actions, busy }: PackagesViewProps) {
  const { density, expandedId, setExpandedId } = layout;
  const { recentlyFixed, handleRowAction } = actions;
  const [status, setStatus] = useState<StatusFilter>("all");
  const [kind, setKind] = useState<KindFilter>("all");
  const [search, setSearch] = useState("");
  const shown = useMemo(() => filterRows(rows, status, kind, search), [rows, status, kind, search]);
  const places = rowPlaces(shown, expandedId);
  const byStatus = useMemo(() => statusCounts(rows), [rows]);
  const byKind = useMemo(() => kindCounts(rows), [rows]);
  const rowProps = (row: ReadinessRow, index: number): Omit<RowProps, "windowRow"> => ({
    row,
    busy,
    fixed: recentlyFixed.includes(row.id),
    expanded: expandedId === row.id,
    onToggle: () => setExpandedId(expandedId === row.id ? null : row.id),
    onRowAction: handleRowAction,
    place: places.placeOf(index),
    count: places.count,
  });
  const empty = <EmptyState title="No packages match." description="Adjust the filters or search query." />;
  return (
    <div className="flex flex-col gap-6 fade-up">
      <PageHeader
        eyebrow="Packages"
        title={`${rows.length} addons, assets & configs`}
        tourTarget="addons-header"
        actions={
          <>
            <InputGroup className="w-56">
              <InputGroupAddon>
                <Search />
              </InputGroupAddon>
              <InputGroupInput
                placeholder="Search packages"
                aria-label="Search packages"
                value={search}
                onChange={(event) => setSearch(event.target.value)}
              />
            </InputGroup>
            <ToggleGroup
              type="single"
              variant="outline"
              aria-label="Package density"
              value={density}
              onValueChange={(value) => value && layout.setDensity(value as PackageDensity)}
            >
              <ToggleGroupItem value="roomy" aria-label="Roomy">
                <LayoutGrid />
                Roomy
              </ToggleGroupItem>
              <ToggleGroupItem value="compact" aria-label="Compact">
                <List />
                Compact
              </ToggleGroupItem>
            </ToggleGroup>
          </>
        }
      />
      <div className="flex flex-wrap items-center gap-3">
        <ToggleGroup
          type="single"
          aria-label="Status filter"
          value={status}
          onValueChange={(value) => value && setStatus(value as StatusFilter)}
        >
          {STATUS_FILTERS.map((filter) => (
            <ToggleGroupItem key={filter.value} value={filter.value} data-filter={filter.value}>
              {filter.label} <span className="mono text-xs">{byStatus[filter.value]}</span>
            </ToggleGroupItem>
          ))}
        </ToggleGroup>
        <Separator orientation="vertical" className="h-6" />
        <ToggleGroup
          type="single"
          aria-label="Kind filter"
          value={kind}
          onValueChange={(value) => value && setKind(value as KindFilter)}
        >
          {KIND_FILTERS.map((filter) => (
            <ToggleGroupItem key={filter.value} value={filter.value} data-filter={filter.value}>
              {filter.label} <span className="mono text-xs">{byKind[filter.value]}</span>
            </ToggleGroupItem>
          ))}
        </ToggleGroup>
      </div>
      {cleanupSuggestions.length > 0 && (
        <CleanupSection
          cleanupSuggestions={cleanupSuggestions}
          onKeep={actions.keepSuggestion}
          onRemove={actions.removeSuggestion}
          busy={busy}
        />
      )}
      {density === "compact" ? (
        <>
          <CompactTable shown={shown} rowCount={places.count} rowProps={rowProps} />
          {shown.length === 0 && empty}
        </>
      ) : shown.length === 0 ? (
        empty
      ) : (
        <RoomyList shown={shown} rowProps={rowProps} />
      )}
    </div>
  );
}

// Both lists draw only the rows in or near the view; every row's controls are still reached by Tab,
// since the row with focus stays drawn with the rows on either side of it.
function CompactTable({ shown, rowCount, rowProps }: ListProps & { rowCount: number }) {
  const keys = useMemo(() => shown.map((row) => row.id), [shown]);
  const { listRef, listProps, slots, rowProps: windowRow } = useWindowedList(keys, COMPACT_ROW_ESTIMATE);
  return (
    <Card className="gap-0 p-0">
      {/* The header is the first of the table's rows. */}
      <Table aria-rowcount={rowCount + 1}>
        <TableHeader>
          <TableRow aria-rowindex={1}>
            <TableHead className="w-6" />
            <TableHead>Package</TableHead>
            <TableHead>Kind</TableHead>
            <TableHead>Status</TableHead>
            <TableHead>Installed</TableHead>
            <TableHead>Latest</TableHead>
            <TableHead />
          </TableRow>
        </TableHeader>
        <TableBody ref={listRef} {...listProps}>
          {slots.map((slot) =>
            slot.kind === "space" ? (
              <tr key={slot.key} aria-hidden="true">
                <td colSpan={7} className="p-0" style={{ height: slot.height }} />
              </tr>
            ) : (
              <CompactRow
                key={keys[slot.index]}
                {...rowProps(shown[slot.index]!, slot.index)}
                windowRow={windowRow(keys[slot.index]!)}
              />
            ),
          )}
        </TableBody>
      </Table>
    </Card>
  );
}

function RoomyList({ shown, rowProps }: ListProps) {
  const keys = useMemo(() => shown.map((row) => row.id), [shown]);
  const { listRef, listProps, slots, rowProps: windowRow } = useWindowedList(keys, ROOMY_ROW_ESTIMATE);
  return (
    <ul ref={listRef} {...listProps} className="flex flex-col gap-2">
      {slots.map((slot) =>
        slot.kind === "space" ? (
          <li key={slot.key} aria-hidden="true" style={{ height: slot.height }} />
        ) : (
          <RoomyCard
            key={keys[slot.index]}
            {...rowProps(shown[slot.index]!, slot.index)}
            windowRow={windowRow(keys[slot.index]!)}
          />
        ),
      )}
    </ul>
  );
}

const optionalMark = (row: ReadinessRow) => (row.required ? "" : " · optional");

function CompactRow({ row, busy, fixed, expanded, onToggle, onRowAction, place, windowRow }: RowProps) {
  const { running, run } = useRowRun(row, onRowAction);
  const kind = statusKindOf(row.status);
  return (
    <>
      <TableRow
        {...windowRow}
        aria-rowindex={place + 1}
        tabIndex={0}
        aria-expanded={expanded}
        data-testid="package-row"
        data-row-id={row.id}
        className={cn("readiness-row readiness-toggleable relative", fixed && "readiness-fixed")}
        onClick={onToggle}
        onKeyDown={toggleKeys(onToggle)}
      >
        <TableCell>
          <StatusDot kind={kind} />
        </TableCell>
        {/* The name takes what the other columns leave, at least 8 rem; past that the table scrolls. */}
        <TableCell className="w-full max-w-0 min-w-32">
          {running && <span className="readiness-sweep" aria-hidden="true" />}
          <span className="flex min-w-0 items-baseline">
            <TruncatedText text={row.name} className="h3" data-testid="row-name" />
            <span className="shrink-0 whitespace-pre">{optionalMark(row)}</span>
          </span>
        </TableCell>
        <TableCell>
          <KindTag kind={row.kind} />
        </TableCell>
        <TableCell>
          <StatusBadge kind={kind} text={shortStatusLabel(row.status)} />
        </TableCell>
        <TableCell>
          <TruncatedText text={row.installedVersion || "—"} className="mono max-w-32" />
        </TableCell>
        <TableCell>
          <TruncatedText text={row.requiredVersion} className="mono max-w-32" />
        </TableCell>
        <TableCell className="text-right">
          <PackageRowControl row={row} busy={busy} running={running} expanded={expanded} onRun={() => void run()} />
        </TableCell>
      </TableRow>
      {expanded && (
        <TableRow {...windowRow} aria-rowindex={place + 2}>
          <TableCell colSpan={7} className="p-0">
            <PackageDetail row={row} />
          </TableCell>
        </TableRow>
      )}
    </>
  );
}

function RoomyCard({ row, busy, fixed, expanded, onToggle, onRowAction, place, count, windowRow }: RowProps) {
  const { running, run } = useRowRun(row, onRowAction);
  const kind = statusKindOf(row.status);
  return (
    <>
      <li
        {...windowRow}
        aria-setsize={count}
        aria-posinset={place}
        tabIndex={0}
        aria-expanded={expanded}
        data-testid="package-row"
        data-row-id={row.id}
        className={cn(
          "readiness-row readiness-toggleable qmw-card relative flex flex-wrap items-center gap-x-3 gap-y-2 px-4 py-3",
          fixed && "readiness-fixed",
        )}
        onClick={onToggle}
        onKeyDown={toggleKeys(onToggle)}
      >
        {running && <span className="readiness-sweep" aria-hidden="true" />}
        <StatusDot kind={kind} />
        {/* The texts give way first (the versions before the name); when they would be narrower than this
            the rest takes a line of its own. */}
        <div className="flex min-w-0 flex-[1_1_14rem] flex-col">
          <span className="flex min-w-0 items-baseline gap-1.5">
            <TruncatedText text={row.name} className="h3" data-testid="row-name" />
            {optionalMark(row) && <span className="shrink-0 whitespace-pre">{optionalMark(row)}</span>}
            <TruncatedText
              text={`${row.installedVersion || "—"} → ${row.requiredVersion}`}
              className="mono min-w-16 shrink-[100] text-xs text-[var(--text-tertiary)]"
            />
          </span>
          <TruncatedText text={row.details} className="lede" />
        </div>
        <div className="ml-auto flex shrink-0 items-center gap-3">
          <KindTag kind={row.kind} />
          <StatusBadge kind={kind} text={shortStatusLabel(row.status)} />
          <PackageRowControl
            row={row}
            busy={busy}
            running={running}
            expanded={expanded}
            chevron
            onRun={() => void run()}
          />
        </div>
      </li>
      {expanded && (
        <li {...windowRow} aria-setsize={count} aria-posinset={place + 1} className="qmw-card">
          <PackageDetail row={row} />
        </li>
      )}
    </>
  );
}
