import { ArrowRight } from "lucide-react";
import { Badge } from "@/kit/badge";
import { cn } from "@/kit/cn";
import type { PresetItem } from "@/native/records";
import { PresetDetail } from "@/features/presets/PresetDetail";
import { isRequired, stateTag } from "@/features/presets/presetTexts";

type PendingPresetsProps = {
  items: PresetItem[];
  selectedId: string | null;
  processingId: string | null;
  onSelect: (id: string) => void;
  onAccept: (item: PresetItem) => void;
  onDecline: (item: PresetItem) => void;
};

function PresetCard({ item, selected, onSelect }: { item: PresetItem; selected: boolean; onSelect: () => void }) {
  return (
    <button
      type="button"
      onClick={onSelect}
      aria-pressed={selected}
      className={cn(
        "flex w-full flex-col gap-1 rounded-lg border px-3 py-2 text-left",
        selected ? "border-[var(--text-primary)] bg-[var(--bg-card-elevated)]" : "bg-card",
      )}
    >
      <span className="flex items-center gap-1.5 text-xs">
        <Badge variant={item.state === "new" ? "default" : "secondary"}>{stateTag(item)}</Badge>
        {isRequired(item.enforcement) && <span className="text-muted-foreground">· required</span>}
      </span>
      <span className="text-sm font-medium">{item.target}</span>
      <span className="flex items-center gap-1 mono text-xs text-muted-foreground">
        {item.previousVersion ? (
          <>
            v{item.previousVersion}
            <ArrowRight className="size-3" aria-label="to" />v{item.version}
          </>
        ) : (
          <>New · v{item.version}</>
        )}
      </span>
    </button>
  );
}

export function PendingPresets({
  items,
  selectedId,
  processingId,
  onSelect,
  onAccept,
  onDecline,
}: PendingPresetsProps) {
  const selected = items.find((item) => item.id === selectedId) ?? items[0];
  return (
    <div className="grid gap-4 md:grid-cols-[minmax(0,16rem)_minmax(0,1fr)]">
      <ul className="flex flex-col gap-2" aria-label="Pending presets">
        {items.map((item) => (
          <li key={item.id}>
            <PresetCard item={item} selected={item.id === selected.id} onSelect={() => onSelect(item.id)} />
          </li>
        ))}
      </ul>
      <PresetDetail
        item={selected}
        processing={processingId === selected.id}
        onAccept={() => onAccept(selected)}
        onDecline={() => onDecline(selected)}
      />
    </div>
  );
}
