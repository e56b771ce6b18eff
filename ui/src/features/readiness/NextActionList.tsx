import { useMemo } from "react";
import { useWindowedList } from "@/kit/use-windowed-list";
import type { ReadinessRow } from "@/features/readiness/model";
import { NextActionRow } from "@/features/readiness/NextActionRow";
import type { RowActionHandler } from "@/features/readiness/useRowRun";

type NextActionListProps = {
  rows: ReadinessRow[];
  busy: boolean;
  recentlyFixed: readonly string[];
  onRowAction: RowActionHandler;
};

// A row's height before it is drawn.
const ROW_ESTIMATE = 65;

// The next actions, drawing only the rows in or near the view; Tab still reaches every row's button.
export function NextActionList({ rows, busy, recentlyFixed, onRowAction }: NextActionListProps) {
  const keys = useMemo(() => rows.map((row) => row.id), [rows]);
  const { listRef, listProps, slots, rowProps } = useWindowedList(keys, ROW_ESTIMATE);
  return (
    <ul ref={listRef} {...listProps} className="flex flex-col divide-y divide-[var(--border-2)]">
      {slots.map((slot) =>
        slot.kind === "space" ? (
          <li key={slot.key} aria-hidden="true" style={{ height: slot.height }} />
        ) : (
          <NextActionRow
            key={keys[slot.index]}
            row={rows[slot.index]!}
            busy={busy}
            recentlyFixed={recentlyFixed.includes(keys[slot.index]!)}
            onRowAction={onRowAction}
            listProps={{
              ...rowProps(keys[slot.index]!),
              "aria-setsize": rows.length,
              "aria-posinset": slot.index + 1,
            }}
          />
        ),
      )}
    </ul>
  );
}
