import { Button } from "@/kit/button";
import type { CleanupSuggestion } from "@/native/types";

export type CleanupHandlers = {
  cleanupSuggestions: CleanupSuggestion[];
  onKeep: (suggestion: CleanupSuggestion) => void;
  onRemove: (suggestion: CleanupSuggestion) => void;
};

export function CleanupList({ cleanupSuggestions, onKeep, onRemove }: CleanupHandlers) {
  if (cleanupSuggestions.length === 0) return null;
  return (
    <ul className="flex flex-col gap-2" aria-label="Cleanup suggestions">
      {cleanupSuggestions.map((suggestion) => (
        <li key={suggestion.fingerprint} className="qmw-card flex items-center gap-3 px-4 py-3">
          <span className="h3 flex-1 truncate">{suggestion.item.name || suggestion.item.id}</span>
          <span className="lede truncate">{suggestion.details}</span>
          <Button size="sm" variant="outline" onClick={() => onKeep(suggestion)}>
            Keep
          </Button>
          <Button size="sm" variant="outline" disabled={!suggestion.canRemove} onClick={() => onRemove(suggestion)}>
            Remove
          </Button>
        </li>
      ))}
    </ul>
  );
}
