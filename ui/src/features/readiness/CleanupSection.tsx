import { CircleCheck, Trash2 } from "lucide-react";
import { Badge } from "@/kit/badge";
import { ActionTarget } from "@/kit/action-target";
import { Button } from "@/kit/button";
import { KindTag } from "@/kit/kind-tag";
import { StatusDot } from "@/kit/status";
import { TruncatedText } from "@/kit/truncated-text";
import type { CleanupSuggestion } from "@/native/records";
import { countText } from "@/features/readiness/texts";

type CleanupSectionProps = {
  cleanupSuggestions: CleanupSuggestion[];
  onKeep: (suggestion: CleanupSuggestion) => void;
  onRemove: (suggestion: CleanupSuggestion) => void;
  busy: boolean;
};

export function CleanupSection({ cleanupSuggestions, onKeep, onRemove, busy }: CleanupSectionProps) {
  if (cleanupSuggestions.length === 0) return null;
  return (
    <section className="flex flex-col gap-2" aria-label="No longer required" data-testid="cleanup-section">
      <SectionHead title="No longer required" meta={countText(cleanupSuggestions.length, "item")} />
      <ul className="qmw-card flex flex-col divide-y divide-[var(--border-2)]">
        {cleanupSuggestions.map((suggestion) => (
          <CleanupRow
            key={`${suggestion.item.kind}:${suggestion.item.id}`}
            suggestion={suggestion}
            onKeep={onKeep}
            onRemove={onRemove}
            busy={busy}
          />
        ))}
      </ul>
    </section>
  );
}

type CleanupRowProps = Omit<CleanupSectionProps, "cleanupSuggestions"> & { suggestion: CleanupSuggestion };

function CleanupRow({ suggestion, onKeep, onRemove, busy }: CleanupRowProps) {
  const name = suggestion.item.name || suggestion.item.id;
  return (
    <li className="flex flex-wrap items-center gap-x-3 gap-y-2 px-4 py-3" data-testid="cleanup-row">
      <StatusDot kind="optional" />
      <div className="flex min-w-0 flex-[1_1_14rem] flex-col">
        <TruncatedText text={`${name} · keep it if you still want it locally`} className="h3" />
        <TruncatedText text={suggestion.details} className="lede" />
      </div>
      <div className="ml-auto flex shrink-0 items-center gap-3">
        <KindTag kind={suggestion.item.kind} />
        <Badge variant="outline">No longer required</Badge>
        <Button size="sm" variant="ghost" disabled={busy} onClick={() => onKeep(suggestion)}>
          <CircleCheck />
          Keep
          <ActionTarget text={name} />
        </Button>
        <Button
          size="sm"
          variant="outline"
          disabled={busy || !suggestion.canRemove}
          title={
            suggestion.canRemove ? "Remove this no-longer-required item" : "This item cannot be removed automatically"
          }
          onClick={() => onRemove(suggestion)}
        >
          <Trash2 />
          Remove
          <ActionTarget text={name} />
        </Button>
      </div>
    </li>
  );
}

export function SectionHead({ title, meta }: { title: string; meta: string }) {
  return (
    <div className="flex items-baseline justify-between gap-3">
      <h3 className="h3">{title}</h3>
      <span className="eyebrow" data-testid="section-meta">
        {meta}
      </span>
    </div>
  );
}
